// Every picture that streams against the whole decode it replaces: PNG of every colour type, bit
// depth, palette and transparency composed while it is read, and the preview thumbnail of JPEG
// (every orientation) and PNG resized while it is read: the same bytes as from the whole picture.
#include "codec_fixtures.h"

#include "wallpaper/change_picture.h"
#include "wallpaper/composition.h"
#include "wallpaper/picture_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

using fixtures::Bytes;
using fixtures::PngLayout;

// A loader that finds nothing for any name. The whole-decode composition and the streamed one both
// get this same loader, so any difference between their canvases comes only from how the picture
// itself was read.
const PictureLoader kNoSecond = [](const std::string &) -> std::optional<Bitmap> { return std::nullopt; };

// One PNG format under test. As noisePng builds it, `transparent` adds a palette alpha table for
// palette types and a colour key for the others.
struct PngCase {
    int colorType;
    int bitDepth;
    bool transparent = false; // palette tRNS or a colour key
};

// Label for SCOPED_TRACE, so a failing comparison names its format, e.g. "colour type 2, 16 bits,
// tRNS, interlaced".
std::string describe(const PngCase &c, bool interlaced)
{
    return "colour type " + std::to_string(c.colorType) + ", " + std::to_string(c.bitDepth) + " bits" +
           (c.transparent ? ", tRNS" : "") + (interlaced ? ", interlaced" : "");
}

// A PNG of noise: every sample of its depth, so that every resize interpolates real detail.
Bytes noisePng(const PngCase &c, int width, int height, bool interlaced)
{
    // The palette, palette alpha, samples, colour key flag and key start empty or off; they are
    // filled below from the case.
    PngLayout layout{width, height, c.colorType, c.bitDepth, interlaced, {}, {}, {}, false, {}};
    const int channels = fixtures::pngChannels(c.colorType);
    // The seed depends only on colour type and depth, so a case writes the same noise on every
    // run; e.g. RGB (2) at 16 bits starts from 2 * 131 + 16 = 278.
    unsigned seed = static_cast<unsigned>(c.colorType * 131 + c.bitDepth);
    // A linear congruential step. The bits above the lowest eight are reduced modulo `limit`, so a
    // 16-bit case with limit 65536 can produce every sample value.
    const auto next = [&seed](unsigned limit) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<std::uint16_t>((seed >> 8) % limit);
    };
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        // An 8-bit palette fills 200 of its 256 possible entries, while lower depths fill every
        // index (e.g. 16 at 4 bits). Indices are drawn below `entries`, so each one names a
        // palette colour.
        const int entries = c.bitDepth == 8 ? 200 : 1 << c.bitDepth;
        for (int i = 0; i < entries; ++i)
            layout.palette.push_back({std::uint8_t(next(256)), std::uint8_t(next(256)), std::uint8_t(next(256))});
        if (c.transparent)
            layout.paletteAlpha = {0, 77, 200};
        for (int i = 0; i < width * height; ++i)
            layout.samples.push_back(next(static_cast<unsigned>(entries)));
    } else {
        // Each pixel gets `channels` samples, each below 2^bitDepth, e.g. 0..3 at 2 bits.
        for (int i = 0; i < width * height * channels; ++i)
            layout.samples.push_back(next(1U << c.bitDepth));
    }
    if (c.transparent && c.colorType != PNG_COLOR_TYPE_PALETTE) {
        layout.colourKey = true; // the first pixel's colour becomes see-through
        // Gray keys on the first sample; RGB keys on the first pixel's three samples.
        if (c.colorType == PNG_COLOR_TYPE_GRAY)
            layout.key.gray = layout.samples[0];
        else
            layout.key = {0, layout.samples[0], layout.samples[1], layout.samples[2], 0};
    }
    return fixtures::buildPng(layout);
}

TEST(StreamedPng, ComposesTheCanvasAndThumbnailOfTheWholeDecode)
{
    // 19 formats, each tried in both interlace modes and both layouts: 76 reads compared.
    const PngCase cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1},       {PNG_COLOR_TYPE_GRAY, 2},        {PNG_COLOR_TYPE_GRAY, 4},
        {PNG_COLOR_TYPE_GRAY, 8},       {PNG_COLOR_TYPE_GRAY, 16},       {PNG_COLOR_TYPE_GRAY, 8, true},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB, 8},
        {PNG_COLOR_TYPE_RGB, 16},       {PNG_COLOR_TYPE_RGB, 8, true},   {PNG_COLOR_TYPE_RGB, 16, true},
        {PNG_COLOR_TYPE_RGB_ALPHA, 8},  {PNG_COLOR_TYPE_RGB_ALPHA, 16},  {PNG_COLOR_TYPE_PALETTE, 1},
        {PNG_COLOR_TYPE_PALETTE, 2},    {PNG_COLOR_TYPE_PALETTE, 4},     {PNG_COLOR_TYPE_PALETTE, 8},
        {PNG_COLOR_TYPE_PALETTE, 8, true},
    };
    struct Layout {
        int width;
        int height;
        Size monitor;
        Placement placement;
    };
    const Layout layouts[] = {
        {457, 311, {301, 199}, Placement::Overlappend}, // reduced, cropped
        {333, 517, {640, 480}, Placement::Centreren},   // enlarged, fitted; narrower than high
    };
    // One folder serves all 76 runs; each run overwrites the same picture.png before reading it.
    const fixtures::TempFolder folder;
    for (const PngCase &c : cases)
        for (bool interlaced : {false, true})
            for (const Layout &l : layouts) {
                SCOPED_TRACE(describe(c, interlaced) + ", " + std::to_string(l.width) + "x" + std::to_string(l.height));
                const std::string path = (folder / "picture.png").string();
                fixtures::writeFile(path, noisePng(c, l.width, l.height, interlaced));
                CompositionInput input;
                input.monitors = {l.monitor};
                input.placement = l.placement;
                // The reference: the whole picture is decoded first and then composed.
                const Bitmap whole = decodePictureFile(path);
                CompositionBuffers expected;
                composeWallpaperInto(expected, input, whole, kNoSecond);

                CompositionBuffers buffers;
                // The streamed read with the same input either composes into `buffers` while
                // reading or hands back the decoded picture for later composition.
                ChangePicture picture = readChangePicture(path, buffers, input, kNoSecond);
                EXPECT_EQ(picture.composed, !interlaced) << "only an interlaced PNG is decoded whole";
                // For an interlaced PNG the test finishes the composition itself, so the canvas
                // comparison below covers both paths.
                if (!picture.composed) {
                    ASSERT_TRUE(picture.picture);
                    composeWallpaperInto(buffers, input, *picture.picture, kNoSecond);
                }
                EXPECT_TRUE(buffers.canvas == expected.canvas);
                // Both the thumbnail made during the streamed read and the one from readThumbnail
                // must equal the thumbnail of the whole decode.
                EXPECT_TRUE(picture.thumbnail == makeThumbnail(whole));
                EXPECT_TRUE(readThumbnail(path) == makeThumbnail(whole));
            }
}

TEST(StreamedPng, RefusesADamagedPictureLikeTheWholeDecode)
{
    const fixtures::TempFolder folder;
    Bytes file = noisePng({PNG_COLOR_TYPE_RGB_ALPHA, 8}, 300, 200, false);
    // Keeping two thirds of the bytes removes the file's end, e.g. 9000 bytes become 6000. Each of
    // the three readers must then throw rather than return a partial picture.
    file.resize(file.size() * 2 / 3);
    const std::string path = (folder / "cut.png").string();
    fixtures::writeFile(path, file);
    EXPECT_THROW(decodePictureFile(path), PictureError);
    CompositionBuffers buffers;
    CompositionInput input;
    input.monitors = {{320, 240}};
    EXPECT_THROW(readChangePicture(path, buffers, input, kNoSecond), PictureError);
    EXPECT_THROW(readThumbnail(path), PictureError);
}

// A photo-like JPEG stored as `width` x `height`.
Bytes photoJpeg(int width, int height, Bytes app1, J_COLOR_SPACE input = JCS_RGB, bool progressive = false)
{
    // One sample per pixel for gray, four for CMYK and three for RGB.
    const int channels = input == JCS_GRAYSCALE ? 1 : input == JCS_CMYK ? 4 : 3;
    std::vector<std::uint8_t> pixels;
    unsigned seed = 11;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1103515245U + 12345U;
                // A diagonal gradient per channel with up to 31 of noise XORed in. Because % binds
                // before ^, the gradient wraps to 0..255 before the noise is applied.
                pixels.push_back(static_cast<std::uint8_t>((x * (c + 1) + y * (3 - c)) % 256 ^ ((seed >> 16) & 0x1F)));
            }
    // RGB input is stored as YCbCr; gray and CMYK stay in their own space.
    const J_COLOR_SPACE stored = input == JCS_GRAYSCALE ? JCS_GRAYSCALE : input == JCS_CMYK ? JCS_CMYK : JCS_YCbCr;
    return fixtures::buildJpeg({width, height, input, stored, 90, progressive, pixels, std::move(app1)});
}

TEST(ReadThumbnail, GivesTheThumbnailOfTheWholePicture)
{
    struct Case {
        std::string name;
        Bytes file;
    };
    std::vector<Case> cases;
    // Each of the 8 orientations is tried on a wide and on a tall picture: 16 cases.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        cases.push_back({"orientation " + std::to_string(orientation) + ".jpg",
                         photoJpeg(333, 201, fixtures::orientationExif(orientation))});
        cases.push_back({"narrow, orientation " + std::to_string(orientation) + ".jpg",
                         photoJpeg(97, 1001, fixtures::orientationExif(orientation))});
    }
    cases.push_back({"progressive.jpg", photoJpeg(401, 299, fixtures::orientationExif(6), JCS_RGB, true)});
    // An empty APP1 segment, so this file has no orientation at all.
    cases.push_back({"grey.jpg", photoJpeg(250, 250, {}, JCS_GRAYSCALE)});
    cases.push_back({"cmyk.jpg", photoJpeg(130, 77, fixtures::orientationExif(5), JCS_CMYK)});
    cases.push_back({"one pixel wide.jpg", photoJpeg(1, 300, {})});
    // A file is read 64 KB at a time: two long comments right after the start marker are skipped
    // across those pieces before the orientation and the rows come.
    Bytes commented = photoJpeg(333, 201, fixtures::orientationExif(6));
    for (int comment = 0; comment < 2; ++comment) {
        Bytes segment = {0xFF, 0xFE, 0xEA, 0x62}; // COM, 60002 bytes with its length
        // The segment is padded to 60004 bytes: the 2-byte marker plus the 60002 bytes its length
        // counts, i.e. 60000 comment bytes. Two such segments, 120008 bytes in all, span more than
        // one 64 KB piece.
        segment.resize(60002 + 2, static_cast<std::uint8_t>('c' + comment));
        // Inserting at offset 2 puts each segment after the start marker; the second segment lands
        // in front of the first.
        commented.insert(commented.begin() + 2, segment.begin(), segment.end());
    }
    cases.push_back({"long comments.jpg", commented});
    cases.push_back({"the thumbnail's own size.jpg", photoJpeg(128, 85, {})});
    cases.push_back({"rgba.png", noisePng({PNG_COLOR_TYPE_RGB_ALPHA, 16}, 517, 333, false)});
    cases.push_back({"interlaced.png", noisePng({PNG_COLOR_TYPE_PALETTE, 4, true}, 200, 300, true)});
    cases.push_back({"bitmap.bmp", fixtures::buildBmp({40, 150, 100, 24, 0, 0, {}, Bytes(452 * 100, 0x5A)})});

    const fixtures::TempFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        fixtures::writeFile(path, c.file);
        const Bitmap thumbnail = readThumbnail(path);
        // The reference decodes the whole file first and then makes its thumbnail.
        const Bitmap expected = makeThumbnail(decodePictureFile(path));
        // The size is checked on its own first, so a wrong size is reported plainly before the
        // pixel comparison.
        EXPECT_EQ(thumbnail.width(), expected.width());
        EXPECT_EQ(thumbnail.height(), expected.height());
        EXPECT_TRUE(thumbnail == expected);
    }
}

TEST(ReadThumbnail, RefusesADamagedJpegLikeTheWholeDecode)
{
    const fixtures::TempFolder folder;
    for (int orientation : {1, 4, 8}) {
        SCOPED_TRACE(orientation);
        Bytes file = photoJpeg(300, 200, fixtures::orientationExif(orientation));
        // Keeping only the first half of the file; for each orientation tried, both the whole
        // decode and readThumbnail must throw PictureError.
        file.resize(file.size() / 2);
        const std::string path = (folder / "cut.jpg").string();
        fixtures::writeFile(path, file);
        EXPECT_THROW(decodePictureFile(path), PictureError);
        EXPECT_THROW(readThumbnail(path), PictureError);
    }
}

} // namespace
} // namespace tolvan
