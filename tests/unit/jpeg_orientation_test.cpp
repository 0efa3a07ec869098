// The EXIF orientation of JPEG pictures: the tag reader on good, damaged and hostile
// segments, the decoder's upright picture for all eight values, and the composition of a
// turned camera photo.

#include "unit/codec_fixtures.h"
#include "wallpaper/composition.h"
#include "wallpaper/exif_orientation.h"
#include "wallpaper/picture_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tolvan {
namespace {

using namespace fixtures;

constexpr std::uint16_t kOrientation = 0x0112;
constexpr ExifEntry kMaker{0x010F, 2, 4, 0x43616D00};

// The reader on a heap copy of exactly the segment's size, so that the sanitizer build
// reports any read past its end.
int orientationOf(const Bytes &segment)
{
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[segment.size()]);
    if (!segment.empty())
        std::memcpy(copy.get(), segment.data(), segment.size());
    return exifOrientation(copy.get(), segment.size());
}

TEST(ExifOrientation, ReadsEveryValueInBothByteOrders)
{
    for (bool bigEndian : {false, true})
        for (int value = 1; value <= 8; ++value) {
            SCOPED_TRACE(std::string(bigEndian ? "MM " : "II ") + std::to_string(value));
            EXPECT_EQ(orientationOf(orientationExif(value, bigEndian)), value);
            // Some writers store it as a LONG.
            EXPECT_EQ(orientationOf(buildExif({bigEndian, {{kOrientation, 4, 1, std::uint32_t(value)}}})), value);
        }
}

TEST(ExifOrientation, MissingDamagedOrHostileSegmentsCountAsOne)
{
    Bytes wrongOrder = orientationExif(6);
    wrongOrder[7] = 'M'; // "IM"
    Bytes wrongMagic = orientationExif(6);
    wrongMagic[8] = 43;
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    struct Case {
        const char *name;
        Bytes segment;
    };
    const Case cases[] = {
        {"empty", {}},
        {"XMP instead of Exif", Bytes(xmp.begin(), xmp.end())},
        {"signature only", {'E', 'x', 'i', 'f', 0, 0}},
        {"unknown byte order", wrongOrder},
        {"not a TIFF header", wrongMagic},
        {"no orientation entry", buildExif({false, {kMaker}})},
        {"value 0", orientationExif(0)},
        {"value 9", orientationExif(9, true)},
        {"value 65535", orientationExif(65535)},
        {"two values", buildExif({false, {{kOrientation, 3, 2, 6}}})},
        {"ASCII value", buildExif({true, {{kOrientation, 2, 1, 6}}})},
        {"IFD0 offset past the end", buildExif({false, {{kOrientation, 3, 1, 6}}, 0xFFFFFFF0})},
        {"IFD0 offset just inside the end", buildExif({true, {{kOrientation, 3, 1, 6}}, 25})},
        {"IFD0 inside the header", buildExif({false, {{kOrientation, 3, 1, 6}}, 0})},
        {"IFD0 pointing at itself", buildExif({false, {kMaker}, 8, -1, 8})},
        {"65535 entries claimed, two present", buildExif({true, {kMaker, kMaker}, 8, 65535})},
        {"65535 entries claimed, orientation beyond the end", buildExif({false, {kMaker}, 8, 65535, 0x00060112})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orientationOf(c.segment), 1);
    }
}

// Every prefix of a good segment is read without leaving it: the value appears only once the
// orientation entry is whole.
TEST(ExifOrientation, SegmentCutShortAnywhereCountsAsOne)
{
    for (bool bigEndian : {false, true}) {
        const Bytes whole = orientationExif(6, bigEndian);
        const std::size_t entryEnd = 6 + 8 + 2 + 2 * 12;
        for (std::size_t size = 0; size <= whole.size(); ++size) {
            SCOPED_TRACE(size);
            EXPECT_EQ(orientationOf(Bytes(whole.begin(), whole.begin() + static_cast<long>(size))),
                      size >= entryEnd ? 6 : 1);
        }
    }
}

// ---- Decoding -------------------------------------------------------------------------

constexpr int kBlock = 8; // one flat colour a JPEG block: stored as RGB they come back nearly exact

// The upright picture: blocks of distinct flat colours.
Bitmap blockGrid(int width, int height)
{
    Bitmap grid(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int column = x / kBlock, row = y / kBlock;
            std::uint8_t *p = grid.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(250 - column * 9);
            p[1] = static_cast<std::uint8_t>(20 + row * 11);
            p[2] = static_cast<std::uint8_t>((column * 37 + row * 71) % 256);
        }
    return grid;
}

// The pixels as a camera stores them for `orientation`, by the EXIF table of where the stored
// row 0 and column 0 are seen: 1 top/left, 2 top/right, 3 bottom/right, 4 bottom/left,
// 5 left/top, 6 right/top, 7 right/bottom, 8 left/bottom.
Bitmap storedAs(const Bitmap &upright, int orientation)
{
    const bool turned = orientation >= 5;
    const int w = turned ? upright.height() : upright.width();
    const int h = turned ? upright.width() : upright.height();
    Bitmap stored(w, h);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) {
            int x = sx, y = sy;
            switch (orientation) {
            case 2: x = w - 1 - sx; break;
            case 3: x = w - 1 - sx; y = h - 1 - sy; break;
            case 4: y = h - 1 - sy; break;
            case 5: x = sy; y = sx; break;
            case 6: x = h - 1 - sy; y = sx; break;
            case 7: x = h - 1 - sy; y = w - 1 - sx; break;
            case 8: x = sy; y = w - 1 - sx; break;
            default: break;
            }
            std::memcpy(stored.row(sy) + sx * 3, upright.row(y) + x * 3, 3);
        }
    return stored;
}

// A quality-100 JPEG of the bitmap, its colours stored as RGB, or as Adobe CMYK.
Bytes jpegOf(const Bitmap &bitmap, Bytes app1, bool cmyk = false)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint8_t *p = bitmap.row(y) + x * 3;
            pixels.insert(pixels.end(), {p[2], p[1], p[0]});
            if (cmyk)
                pixels.push_back(255); // Adobe's inverted inks: no black
        }
    const J_COLOR_SPACE space = cmyk ? JCS_CMYK : JCS_RGB;
    return buildJpeg({bitmap.width(), bitmap.height(), space, space, 100, false, pixels, std::move(app1)});
}

Bitmap decode(const Bytes &bytes)
{
    return decodePictureBytes(bytes.data(), bytes.size(), kWallpaperBackground, "test");
}

void expectSameBlocks(const Bitmap &actual, const Bitmap &expected)
{
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    for (int y = kBlock / 2; y < expected.height(); y += kBlock)
        for (int x = kBlock / 2; x < expected.width(); x += kBlock)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(actual.row(y)[x * 3 + c], expected.row(y)[x * 3 + c], 3) << x << "," << y;
}

// 40 x 56: five by seven blocks; 56 stored rows make three and a half batches of 16 rows.
TEST(JpegOrientation, EveryValueDecodesToTheUprightPicture)
{
    const Bitmap upright = blockGrid(40, 56);
    for (bool cmyk : {false, true})
        for (bool bigEndian : {false, true})
            for (int orientation = 1; orientation <= 8; ++orientation) {
                SCOPED_TRACE(std::string(cmyk ? "CMYK " : "RGB ") + (bigEndian ? "MM " : "II ")
                             + std::to_string(orientation));
                const Bytes file = jpegOf(storedAs(upright, orientation), orientationExif(orientation, bigEndian), cmyk);
                expectSameBlocks(decode(file), upright);
            }
}

TEST(JpegOrientation, ExifAfterAnotherApp1SegmentIsFound)
{
    const Bitmap upright = blockGrid(24, 40);
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    Bytes file = jpegOf(storedAs(upright, 6), Bytes(xmp.begin(), xmp.end()));
    // Insert the Exif segment after the XMP one: FF E1, length, data.
    const Bytes exif = orientationExif(6, true);
    Bytes marker = {0xFF, 0xE1, std::uint8_t((exif.size() + 2) >> 8), std::uint8_t(exif.size() + 2)};
    marker.insert(marker.end(), exif.begin(), exif.end());
    const auto xmpAt = std::search(file.begin(), file.end(), xmp.begin(), xmp.end());
    ASSERT_NE(xmpAt, file.end());
    file.insert(xmpAt + static_cast<long>(xmp.size()), marker.begin(), marker.end());
    expectSameBlocks(decode(file), upright);
}

TEST(JpegOrientation, HostileSegmentDecodesAsStored)
{
    const Bitmap stored = storedAs(blockGrid(40, 24), 6);
    const Bytes segments[] = {buildExif({false, {{kOrientation, 3, 1, 6}}, 0xFFFFFFF0}),
                              buildExif({true, {kMaker}, 8, -1, 8}),
                              buildExif({false, {kMaker}, 8, 65535, 0x00060112})};
    for (const Bytes &segment : segments)
        expectSameBlocks(decode(jpegOf(stored, segment)), stored);
}

// ---- Composition ----------------------------------------------------------------------

// A landscape photo the camera stored as a 3000 x 4000 grid tagged 6 is sized, classified and
// placed exactly as the same photo stored upright.
TEST(JpegOrientation, TurnedPhotoIsComposedLikeTheUprightPhoto)
{
    Bitmap upright(4000, 3000);
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x) {
            std::uint8_t *p = upright.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x / 200 * 12);
            p[1] = static_cast<std::uint8_t>(y / 200 * 16);
            p[2] = static_cast<std::uint8_t>(255 - x / 200 * 5);
        }
    const Bitmap stored = storedAs(upright, 6);
    TempFolder folder;
    writeFile(folder / "upright.jpg", jpegOf(upright, {}));
    writeFile(folder / "turned.jpg", jpegOf(stored, orientationExif(6)));
    writeFile(folder / "untagged.jpg", jpegOf(stored, {}));

    CompositionInput input;
    input.monitors = {{1920, 1080}};
    input.placement = Placement::Centreren;
    const PictureLoader noSecond = [](const std::string &) { return std::optional<Bitmap>(); };
    auto compose = [&](const char *name) {
        return composeWallpaper(input, decodePictureFile((folder / name).string()), noSecond);
    };
    const Bitmap expected = compose("upright.jpg");
    EXPECT_TRUE(compose("turned.jpg") == expected);
    EXPECT_FALSE(compose("untagged.jpg") == expected); // the check can tell a sideways photo
}

} // namespace
} // namespace tolvan
