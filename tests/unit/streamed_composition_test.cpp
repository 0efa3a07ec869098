// The streamed composition (the JPEG read row by row straight onto the canvas) against the
// composition of the whole decoded picture: the same canvas, byte for byte.
#include "codec_fixtures.h"

#include "wallpaper/change_picture.h"
#include "wallpaper/composition.h"
#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/jpeg_picture_rows.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/streamed_resize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

using fixtures::Bytes;
using fixtures::buildJpeg;

// A photo-like JPEG: a gradient with noise, so that every resize interpolates real detail.
Bytes photoJpeg(int width, int height, Bytes app1 = {})
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    unsigned seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245U + 12345U;
            const unsigned noise = (seed >> 16) & 0x1F;
            pixels.push_back(static_cast<std::uint8_t>(x * 255 / width ^ noise));
            pixels.push_back(static_cast<std::uint8_t>(y * 255 / height + noise));
            pixels.push_back(static_cast<std::uint8_t>((x + y) & 0xFF));
        }
    return buildJpeg({width, height, JCS_RGB, JCS_YCbCr, 90, false, pixels, std::move(app1)});
}

Bitmap wholePicture(const Bytes &file)
{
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
        {"the same picture twice", 1600, 1000, {{1280, 1024}, {1680, 1050}}, Placement::Centreren, true, false},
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
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = photoJpeg(c.width, c.height);
        CompositionInput input;
        input.monitors = c.monitors;
        input.placement = c.placement;
        input.sameOnBothScreens = c.sameOnBoth;
        input.rotation = {"current", "second"};
        input.currentId = "current";

        CompositionBuffers whole;
        composeWallpaperInto(whole, input, wholePicture(file), kSecond);

        JpegPictureRows rows(file.data(), file.size(), "test");
        ASSERT_TRUE(rows.streams());
        CompositionBuffers streamed;
        streamed.canvas = Bitmap(3, 3); // an earlier change's canvas, to be replaced
        const bool done = composeWallpaperStreamed(streamed, input, rows, kSecond);
        EXPECT_EQ(done, c.streams);
        if (!done) {
            EXPECT_EQ(streamed.canvas.width(), 3) << "a refused stream leaves the buffers alone";
            continue;
        }
        ASSERT_EQ(streamed.canvas.width(), whole.canvas.width());
        ASSERT_EQ(streamed.canvas.height(), whole.canvas.height());
        for (int y = 0; y < whole.canvas.height(); ++y)
            ASSERT_EQ(0, std::memcmp(streamed.canvas.row(y), whole.canvas.row(y), whole.canvas.stride())) << "row " << y;
    }
}

// Feeds `picture` row by row, as the JPEG stream does, to one resize of rows [first, end).
Bitmap streamedRows(const Bitmap &picture, Size size, int first, int end)
{
    Bitmap out(size.width, size.height);
    StreamedResize resize({picture.width(), picture.height()}, size, first, end,
                          [&](int y, const std::uint8_t *row) { std::memcpy(out.row(y), row, out.stride()); });
    for (int y = 0; y < picture.height(); ++y)
        resize.addRow(y, y > 0 ? picture.row(y - 1) : nullptr, picture.row(y));
    return out;
}

TEST(StreamedResize, MakesTheRowsOfTheWholeResize)
{
    struct Case {
        Size source;
        Size target;
        int first;
        int end;
    };
    const std::vector<Case> cases = {
        {{640, 480}, {128, 96}, 0, 96},      // a thumbnail: many source rows per target row
        {{640, 480}, {1280, 1024}, 0, 1024}, // larger: each source row pair serves several rows
        {{333, 777}, {999, 1001}, 100, 901}, // odd sizes, only the middle rows
        {{300, 200}, {300, 200}, 10, 190},   // the same size: copied
        {{301, 1}, {150, 7}, 0, 7},          // one source row
        {{301, 9}, {150, 1}, -5, 40},        // one target row; the range is clipped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.source.width) + "x" + std::to_string(c.source.height) + " to " +
                     std::to_string(c.target.width) + "x" + std::to_string(c.target.height));
        const Bitmap picture = wholePicture(photoJpeg(c.source.width, c.source.height));
        Bitmap whole = Bitmap::forOverwrite(c.target.width, c.target.height);
        SmoothResize(picture, whole);
        const Bitmap streamed = streamedRows(picture, c.target, c.first, c.end);
        const Bitmap untouched(c.target.width, c.target.height);
        for (int y = 0; y < c.target.height; ++y) {
            const bool made = y >= c.first && y < c.end;
            ASSERT_EQ(0, std::memcmp(streamed.row(y), (made ? whole : untouched).row(y), streamed.stride()))
                << "row " << y;
        }
    }
}

TEST(StreamedComposition, FeedsTheThumbnailFromTheSameRows)
{
    const Bytes file = photoJpeg(1600, 1000);
    const Bitmap picture = wholePicture(file);
    Bitmap expected = Bitmap::forOverwrite(128, 80);
    SmoothResize(picture, expected);

    JpegPictureRows rows(file.data(), file.size(), "test");
    Bitmap thumbnail = Bitmap::forOverwrite(128, 80);
    StreamedResize toThumbnail({1600, 1000}, {128, 80}, 0, 80, [&](int y, const std::uint8_t *row) {
        std::memcpy(thumbnail.row(y), row, thumbnail.stride());
    });
    CompositionBuffers buffers;
    CompositionInput input;
    input.monitors = {{1280, 1024}};
    input.placement = Placement::Overlappend;
    ASSERT_TRUE(composeWallpaperStreamed(buffers, input, rows, kSecond, {&toThumbnail}));
    EXPECT_TRUE(thumbnail == expected);
}

TEST(StreamedComposition, StreamsOnlyPicturesWhoseRowsComeOutUpright)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Bytes file = photoJpeg(640, 400, fixtures::orientationExif(orientation));
        JpegPictureRows rows(file.data(), file.size(), "test");
        EXPECT_EQ(rows.streams(), orientation <= 2);
        if (!rows.streams())
            continue;
        CompositionInput input;
        input.monitors = {{800, 600}};
        input.placement = Placement::Overlappend;
        CompositionBuffers whole;
        composeWallpaperInto(whole, input, wholePicture(file), kSecond);
        CompositionBuffers streamed;
        ASSERT_TRUE(composeWallpaperStreamed(streamed, input, rows, kSecond));
        EXPECT_TRUE(streamed.canvas == whole.canvas);
    }
}

TEST(StreamedComposition, RefusesADamagedPictureLikeTheWholeDecode)
{
    Bytes file = photoJpeg(640, 400);
    file.resize(file.size() / 2);
    EXPECT_THROW(wholePicture(file), PictureError);
    JpegPictureRows rows(file.data(), file.size(), "test");
    CompositionBuffers buffers;
    CompositionInput input;
    input.monitors = {{800, 600}};
    EXPECT_THROW(composeWallpaperStreamed(buffers, input, rows, kSecond), PictureError);
}

TEST(ChangePicture, ComposesAnUprightJpegWhileReadingItAndDecodesTheRestWhole)
{
    const fixtures::TempFolder folder;
    struct Case {
        const char *name;
        Bytes file;
        bool composed;
    };
    const std::vector<Case> cases = {
        {"upright.jpg", photoJpeg(900, 600), true},
        {"mirrored.jpg", photoJpeg(900, 600, fixtures::orientationExif(2)), true},
        {"turned.jpg", photoJpeg(600, 900, fixtures::orientationExif(6)), false},
        {"upside-down.jpg", photoJpeg(900, 600, fixtures::orientationExif(3)), false},
    };
    CompositionInput input;
    input.monitors = {{1024, 768}};
    input.placement = Placement::Overlappend;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        fixtures::writeFile(path, c.file);
        const Bitmap whole = decodePictureFile(path);
        CompositionBuffers expected;
        composeWallpaperInto(expected, input, whole, kSecond);

        CompositionBuffers buffers;
        ChangePicture picture = readChangePicture(path, buffers, input, kSecond);
        EXPECT_EQ(picture.composed, c.composed);
        EXPECT_TRUE(picture.thumbnail == makeThumbnail(whole));
        if (!picture.composed) {
            ASSERT_TRUE(picture.picture);
            EXPECT_TRUE(*picture.picture == whole);
            composeWallpaperInto(buffers, input, *picture.picture, kSecond);
        }
        EXPECT_TRUE(buffers.canvas == expected.canvas);
    }
}

} // namespace
} // namespace tolvan
