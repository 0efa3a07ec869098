// The streamed composition (the picture read row by row as stored, turned upright on the way,
// straight onto the canvas) against the composition of the whole decoded picture: the same
// canvas, byte for byte, for every EXIF orientation.
#include "codec_fixtures.h"

#include "wallpaper/change_picture.h"
#include "wallpaper/composition.h"
#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/jpeg_picture_rows.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/oriented_resize.h"
#include "wallpaper/upright_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvan {
namespace {

using fixtures::Bytes;
using fixtures::buildJpeg;

// A photo-like JPEG: a gradient with noise, so that every resize interpolates real detail.
Bytes photoJpeg(int width, int height, Bytes app1 = {})
{
    // Interleaved red, green and blue bytes, row after row, as buildJpeg takes them.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    unsigned seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245U + 12345U;
            // A linear congruential step; bits 16 to 20 give noise from 0 to 31.
            const unsigned noise = (seed >> 16) & 0x1F;
            // The division binds before '^', so the red gradient is XORed with the noise. The
            // green sum below wraps through the uint8_t cast.
            pixels.push_back(static_cast<std::uint8_t>(x * 255 / width ^ noise));
            pixels.push_back(static_cast<std::uint8_t>(y * 255 / height + noise));
            pixels.push_back(static_cast<std::uint8_t>((x + y) & 0xFF));
        }
    // The pixels are given in libjpeg's RGB and stored as YCbCr. app1 is empty for orientation 1
    // and otherwise holds the EXIF block from orientationExif.
    return buildJpeg({width, height, JCS_RGB, JCS_YCbCr, 90, false, pixels, std::move(app1)});
}

Bitmap wholePicture(const Bytes &file)
{
    // The whole decode is the path the streamed composition is compared against.
    return decodeJpeg(file.data(), file.size(), "test");
}

struct StreamCase {
    const char *what;
    int width;
    int height;
    std::vector<Size> monitors;
    Placement placement;
    bool sameOnBoth;
    bool streams; // false: the composition needs the whole picture
};

// Gives a fixed 900x700 picture only for the id "second" and nothing for any other id. It serves
// the monitors that show the next picture in the rotation.
const PictureLoader kSecond = [](const std::string &id) -> std::optional<Bitmap> {
    if (id != "second")
        return std::nullopt;
    return wholePicture(photoJpeg(900, 700));
};

TEST(StreamedComposition, GivesTheCanvasOfTheWholePicture)
{
    const std::vector<StreamCase> cases = {
        {"larger, cropped", 1600, 1000, {{1280, 1024}}, Placement::Overlappend, true, true},
        {"larger, fitted", 1600, 1000, {{1280, 1024}}, Placement::Centreren, true, true},
        {"larger, stretched", 1600, 1000, {{1280, 1024}}, Placement::Vullend, true, true},
        {"smaller than the monitor", 640, 400, {{1280, 1024}}, Placement::Overlappend, true, true},
        {"smaller, fitted", 500, 480, {{1280, 1024}}, Placement::Centreren, true, true},
        {"the monitor's own size", 1280, 1024, {{1280, 1024}}, Placement::Overlappend, true, true},
        {"odd sizes", 1001, 667, {{999, 777}}, Placement::Overlappend, true, true},
        {"odd sizes, fitted", 333, 1001, {{999, 777}}, Placement::Centreren, true, true},
        {"one row high", 700, 1, {{640, 480}}, Placement::Vullend, true, true},
        {"panorama over two monitors", 3000, 800, {{1280, 1024}, {1680, 1050}}, Placement::Overlappend, true, true},
        {"another picture on monitor two", 1600, 1000, {{1280, 1024}, {1680, 1050}}, Placement::Centreren, false, true},
        {"the same picture twice", 1600, 1000, {{1280, 1024}, {1680, 1050}}, Placement::Centreren, true, true},
        {"twice, the second stretched", 1001, 667, {{1280, 1024}, {1680, 1050}}, Placement::Vullend, true, true},
        {"twice, cropped", 1001, 667, {{999, 777}, {640, 480}}, Placement::Overlappend, true, true},
        {"tiles", 200, 150, {{1280, 1024}}, Placement::Overlappend, true, false},
        {"panorama over three monitors", 3000, 800, {{1280, 1024}, {1680, 1050}, {800, 600}}, Placement::Overlappend,
         true, true},
        {"three monitors of one size, the same picture", 1600, 1000, {{1280, 1024}, {1280, 1024}, {1280, 1024}},
         Placement::Centreren, true, true},
        {"three monitors, the same picture, one smaller", 1600, 1000, {{1280, 1024}, {1280, 1024}, {800, 600}},
         Placement::Centreren, true, false},
        {"three monitors, other pictures", 1600, 1000, {{1280, 1024}, {1680, 1050}, {800, 600}}, Placement::Centreren,
         false, true},
    };
    // Each case runs through all eight EXIF orientations, so the streamed path must turn and
    // mirror the picture exactly as the whole decode does.
    for (const StreamCase &c : cases)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(c.what) + ", orientation " + std::to_string(orientation));
            // Stored so that the upright picture has the case's size.
            const bool turned = orientation >= 5;
            const Bytes file = photoJpeg(turned ? c.height : c.width, turned ? c.width : c.height,
                                         orientation == 1 ? Bytes{} : fixtures::orientationExif(orientation));
            CompositionInput input;
            input.monitors = c.monitors;
            input.placement = c.placement;
            input.sameOnBothScreens = c.sameOnBoth;
            // "current" is the streamed picture, and "second" goes to any monitor that does not
            // show the same picture.
            input.rotation = {"current", "second"};
            input.currentId = "current";

            CompositionBuffers whole;
            composeWallpaperInto(whole, input, wholePicture(file), kSecond);

            JpegPictureRows rows(file.data(), file.size(), "test");
            // JpegPictureRows reports the upright size, not the stored one.
            ASSERT_EQ(rows.size(), (Size{c.width, c.height}));
            CompositionBuffers streamed;
            // A 3x3 canvas shows whether a refused stream touched the buffers.
            streamed.canvas = Bitmap(3, 3); // an earlier change's canvas, to be replaced
            const bool done = composeWallpaperStreamed(streamed, input, rows, kSecond);
            // Only "tiles" and the three-monitor case with one smaller monitor expect a refusal.
            EXPECT_EQ(done, c.streams);
            if (!done) {
                EXPECT_EQ(streamed.canvas.width(), 3) << "a refused stream leaves the buffers alone";
                continue;
            }
            ASSERT_EQ(streamed.canvas.width(), whole.canvas.width());
            ASSERT_EQ(streamed.canvas.height(), whole.canvas.height());
            for (int y = 0; y < whole.canvas.height(); ++y)
                ASSERT_EQ(0, std::memcmp(streamed.canvas.row(y), whole.canvas.row(y), whole.canvas.stride())) << "row " << y;

            // The next change reuses the canvas: nothing of the earlier one may show through.
            streamed.canvas.fill(0xAB, 0xCD, 0xEF);
            JpegPictureRows again(file.data(), file.size(), "test");
            ASSERT_TRUE(composeWallpaperStreamed(streamed, input, again, kSecond));
            for (int y = 0; y < whole.canvas.height(); ++y)
                ASSERT_EQ(0, std::memcmp(streamed.canvas.row(y), whole.canvas.row(y), whole.canvas.stride())) << "row " << y;
        }
}

// A picture of noise as a camera stores it, and the upright picture the whole decode makes of it.
struct StoredPicture {
    Bitmap stored;
    Bitmap upright;
};

// The seed comes from the size, so the noise differs between sizes. The upright picture comes from
// UprightRows, fed one stored row at a time as a decoder would feed it.
StoredPicture storedPicture(Size stored, int orientation)
{
    StoredPicture picture{Bitmap(stored.width, stored.height), {}};
    unsigned seed = static_cast<unsigned>(stored.width * 31 + stored.height);
    for (std::size_t i = 0; i < picture.stored.byteSize(); ++i) {
        seed = seed * 1103515245U + 12345U;
        picture.stored.data()[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    UprightRows upright(orientation, stored.width, stored.height);
    for (int y = 0; y < stored.height; ++y) {
        std::memcpy(upright.storedRow(y), picture.stored.row(y), picture.stored.stride());
        // Announces that the single row y is complete, so it can be placed in the upright picture.
        upright.finishRows(y, 1);
    }
    picture.upright = upright.takePicture();
    return picture;
}

TEST(OrientedResize, MakesTheBytesOfTheWholeResizeInEveryOrientation)
{
    struct Case {
        Size upright;
        Size target;
        ClippedCopy area; // of the target; placed at (dx, dy) of a bitmap 7 pixels larger each way
    };
    const std::vector<Case> cases = {
        {{640, 480}, {128, 96}, {0, 0, 128, 96, 0, 0}},          // a thumbnail: many lines per target line
        {{640, 480}, {1280, 1024}, {0, 0, 1280, 1024, 3, 5}},    // larger: each pair of lines serves several
        {{333, 777}, {999, 1001}, {100, 100, 901, 900, 2, -50}}, // odd sizes, only a middle part
        {{300, 200}, {300, 200}, {10, 10, 290, 190, 4, 1}},      // the same size: copied
        {{301, 1}, {150, 7}, {0, 0, 150, 7, 0, 0}},              // one source row
        {{1, 301}, {7, 150}, {0, 0, 7, 150, 0, 0}},              // one source column
        {{301, 9}, {150, 1}, {5, 0, 140, 1, 0, 0}},              // one target row
        {{9, 301}, {1, 150}, {0, 5, 1, 140, 0, 0}},              // one target column
        {{1, 1}, {13, 11}, {0, 0, 13, 11, 0, 0}},                // one pixel
        {{517, 389}, {2000, 31}, {0, 0, 2000, 31, 1, 1}},        // strongly widened, flattened
        {{1600, 900}, {1000, 600}, {3, 2, 990, 590, 5, 6}},      // over half a million made: on a second thread
    };
    for (const Case &c : cases)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::to_string(c.upright.width) + "x" + std::to_string(c.upright.height) + " to " +
                         std::to_string(c.target.width) + "x" + std::to_string(c.target.height) + ", orientation " +
                         std::to_string(orientation));
            const StoredOrder order = storedOrder(orientation);
            // When stored lines are upright columns, the stored picture is the upright one
            // transposed.
            const Size stored = order.columns ? Size{c.upright.height, c.upright.width} : c.upright;
            const StoredPicture picture = storedPicture(stored, orientation);
            ASSERT_EQ(picture.upright.width(), c.upright.width);
            ASSERT_EQ(picture.upright.height(), c.upright.height);
            Bitmap whole = Bitmap::forOverwrite(c.target.width, c.target.height);
            // The resize of the whole upright picture is the expected result.
            SmoothResize(picture.upright, whole);

            // The bitmap is seven pixels larger each way and filled, so writes outside the area
            // show up. fill takes red, green, blue, and the bytes read 3, 2, 1, which is the
            // untouched value checked below.
            Bitmap out(c.target.width + 7, c.target.height + 7);
            out.fill(1, 2, 3);
            ASSERT_TRUE(OrientedResize::canStream(c.upright, order, c.target));
            StoredRowFeed feed(orientation, stored, {{c.target, c.area, &out}});
            for (int y = 0; y < stored.height; ++y) {
                // Rows are fed in stored order: nextRow gives the buffer to fill, and rowDone
                // hands it on.
                std::memcpy(feed.nextRow(), picture.stored.row(y), picture.stored.stride());
                feed.rowDone();
            }
            feed.finish();
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    // The made area is shifted by (dx, dy). In the odd-sizes case, out pixel (102,
                    // 50) maps to target pixel (100, 100), the area's first corner.
                    const int tx = x - c.area.dx;
                    const int ty = y - c.area.dy;
                    const bool made = tx >= c.area.left && tx < c.area.right && ty >= c.area.top && ty < c.area.bottom;
                    const std::uint8_t *got = out.row(y) + x * 3;
                    const std::uint8_t untouched[3] = {3, 2, 1};
                    const std::uint8_t *want = made ? whole.row(ty) + tx * 3 : untouched;
                    ASSERT_EQ(0, std::memcmp(got, want, 3)) << "pixel " << x << ", " << y;
                }
        }
}

// A picture whose reading fails half way: the feed is left without finish(), and its second
// thread stops where it is rather than waiting for rows that never come.
TEST(StoredRowFeedTest, AFeedLeftHalfWayStopsItsSecondThread)
{
    const Size stored{2000, 1000};
    for (int orientation : {1, 6}) {
        SCOPED_TRACE(orientation);
        const StoredOrder order = storedOrder(orientation);
        // The target is 1000 by 600 in upright terms. For orientation 6 that means 600 wide and
        // 1000 high.
        const Size target = order.columns ? Size{600, 1000} : Size{1000, 600};
        Bitmap canvas(target.width, target.height);
        {
            // The feed lives only in this block, so it is destroyed after half the rows without
            // finish() ever being called.
            StoredRowFeed feed(orientation, stored, {{target, {0, 0, target.width, target.height, 0, 0}, &canvas}});
            for (int y = 0; y < stored.height / 2; ++y) {
                // Each stored row is filled with its own index modulo 256.
                std::memset(feed.nextRow(), y & 0xFF, static_cast<std::size_t>(stored.width) * 3);
                feed.rowDone();
            }
        }
        // Whatever was made, the feed is gone and nothing touches the canvas any more.
        const std::vector<std::uint8_t> after(canvas.data(), canvas.data() + canvas.byteSize());
        // If a second thread outlived the feed, its writes during this wait would change the
        // canvas compared below.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(std::equal(after.begin(), after.end(), canvas.data()));
    }
}

TEST(OrientedResize, RefusesOnlySizesWhosePositionLeavesThirtyTwoBits)
{
    for (const StoredOrder order : {storedOrder(1), storedOrder(6)}) {
        SCOPED_TRACE(order.columns);
        EXPECT_TRUE(OrientedResize::canStream({6000, 4000}, order, {3840, 2560}));
        EXPECT_TRUE(OrientedResize::canStream({1, 1}, order, {1, 1}));
        // 65535 lines onto 3 million: the rounded step takes the last position past 2^32;
        // 60000 lines stay below it.
        const Size huge = order.columns ? Size{3000000, 1} : Size{1, 3000000};
        // Both sizes are one pixel across, so only the number of lines along the streamed axis is
        // tested.
        EXPECT_FALSE(OrientedResize::canStream(order.columns ? Size{65535, 1} : Size{1, 65535}, order, huge));
        EXPECT_TRUE(OrientedResize::canStream(order.columns ? Size{60000, 1} : Size{1, 60000}, order, huge));
    }
}

TEST(StreamedComposition, MakesTheThumbnailFromTheSameRows)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Bytes file = photoJpeg(1600, 1000, fixtures::orientationExif(orientation));
        const Bitmap picture = wholePicture(file);
        // The thumbnail size comes from the upright picture, and the expected bytes come from
        // resizing the whole decode.
        const Size size = thumbnailSize({picture.width(), picture.height()});
        Bitmap expected = Bitmap::forOverwrite(size.width, size.height);
        SmoothResize(picture, expected);

        JpegPictureRows rows(file.data(), file.size(), "test");
        Bitmap thumbnail = Bitmap::forOverwrite(size.width, size.height);
        CompositionBuffers buffers;
        CompositionInput input;
        input.monitors = {{1280, 1024}};
        input.placement = Placement::Overlappend;
        // The thumbnail is one more target of the same pass over the rows, next to the 1280x1024
        // canvas.
        ASSERT_TRUE(composeWallpaperStreamed(buffers, input, rows, kSecond, {wholeBitmapTarget(thumbnail)}));
        EXPECT_TRUE(thumbnail == expected);
    }
}

TEST(StreamedComposition, RefusesADamagedPictureLikeTheWholeDecode)
{
    for (int orientation : {1, 3, 6}) {
        SCOPED_TRACE(orientation);
        Bytes file = photoJpeg(640, 400, fixtures::orientationExif(orientation));
        // Cutting the file in half removes the end of the compressed data.
        file.resize(file.size() / 2);
        EXPECT_THROW(wholePicture(file), PictureError);
        // Building JpegPictureRows from the cut file must not throw. Only the composition below
        // may report the damage, and it must throw PictureError rather than return false.
        JpegPictureRows rows(file.data(), file.size(), "test");
        CompositionBuffers buffers;
        CompositionInput input;
        input.monitors = {{800, 600}};
        EXPECT_THROW(composeWallpaperStreamed(buffers, input, rows, kSecond), PictureError);
    }
}

TEST(ChangePicture, ComposesAJpegOfAnyOrientationWhileReadingItAndDecodesTilesWhole)
{
    const fixtures::TempFolder folder;
    struct Case {
        const char *name;
        Bytes file;
        bool composed;
    };
    // Only the 250x180 tile picture is expected to be decoded whole instead of composed while
    // reading.
    const std::vector<Case> cases = {
        {"upright.jpg", photoJpeg(900, 600), true},
        {"mirrored.jpg", photoJpeg(900, 600, fixtures::orientationExif(2)), true},
        {"turned.jpg", photoJpeg(600, 900, fixtures::orientationExif(6)), true},
        {"upside-down.jpg", photoJpeg(900, 600, fixtures::orientationExif(3)), true},
        {"mirrored and turned.jpg", photoJpeg(601, 899, fixtures::orientationExif(7)), true},
        {"tiles.jpg", photoJpeg(250, 180, fixtures::orientationExif(8)), false},
    };
    CompositionInput input;
    input.monitors = {{1024, 768}};
    input.placement = Placement::Overlappend;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        fixtures::writeFile(path, c.file);
        // The whole decode gives the expected canvas and thumbnail for both paths.
        const Bitmap whole = decodePictureFile(path);
        CompositionBuffers expected;
        composeWallpaperInto(expected, input, whole, kSecond);

        CompositionBuffers buffers;
        ChangePicture picture = readChangePicture(path, buffers, input, kSecond);
        EXPECT_EQ(picture.composed, c.composed);
        // The thumbnail equals makeThumbnail of the whole decode, whether or not the picture was
        // composed while reading.
        EXPECT_TRUE(picture.thumbnail == makeThumbnail(whole));
        if (!picture.composed) {
            // A picture that was not composed comes back whole. The test composes it itself, so
            // the canvas comparison below holds for both paths.
            ASSERT_TRUE(picture.picture);
            EXPECT_TRUE(*picture.picture == whole);
            composeWallpaperInto(buffers, input, *picture.picture, kSecond);
        }
        EXPECT_TRUE(buffers.canvas == expected.canvas);
    }
}

} // namespace
} // namespace tolvan
