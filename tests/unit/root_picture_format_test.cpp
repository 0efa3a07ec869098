/*
 * Tests how blue-green-red pixel rows are packed into the byte layouts of an X11 server, and how
 * 24-bit Windows bitmaps are read into such rows. packPixels takes source pixels, a pixel count
 * and an X11PixelLayout (bits per pixel, then red, green and blue masks, as the cases fill it). It
 * writes into a buffer the caller sizes from bytesPerPixel, and isSupported decides which layouts
 * it may be given. readBmp24 returns a BgrPixels of width, height and top-down bgr bytes, or
 * nothing for any file it refuses.
 */
#include "platform/desktop/bgr_pixels.h"
#include "platform/x11/x11_pixel_layout.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace tolvan {
namespace {

TEST(RootPictureFormatTest, PackPixelsForCommonServerLayouts)
{
    // Two pixels: (b, g, r) = (0x12, 0x34, 0x56) and white.
    const std::uint8_t bgr[] = {0x12, 0x34, 0x56, 0xff, 0xff, 0xff};
    // Each case pairs a layout with the bytes both pixels must pack into. Wider pixels are stored
    // low byte first: the 565 value 0x51a2 becomes a2 51, and 555 white, 0x7fff, becomes ff 7f. In
    // the depth-30 case each channel is shifted left two with its top bits repeated below (0x56 to
    // 0x159), and the pixel 0x15934048 is stored as 48 40 93 15.
    const struct {
        const char *label;
        X11PixelLayout layout;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"depth 24 in 32 bits", {32, 0xff0000, 0x00ff00, 0x0000ff}, {0x12, 0x34, 0x56, 0, 0xff, 0xff, 0xff, 0}},
        {"depth 24 in 24 bits", {24, 0xff0000, 0x00ff00, 0x0000ff}, {0x12, 0x34, 0x56, 0xff, 0xff, 0xff}},
        // 565: r 0x56>>3 = 0x0a, g 0x34>>2 = 0x0d, b 0x12>>3 = 0x02 -> 0x51a2
        {"depth 16 565", {16, 0xf800, 0x07e0, 0x001f}, {0xa2, 0x51, 0xff, 0xff}},
        // 555: r 0x0a, g 0x34>>3 = 0x06, b 0x02 -> 0x28c2
        {"depth 15 555", {16, 0x7c00, 0x03e0, 0x001f}, {0xc2, 0x28, 0xff, 0x7f}},
        {"swapped channels", {32, 0x0000ff, 0x00ff00, 0xff0000}, {0x56, 0x34, 0x12, 0, 0xff, 0xff, 0xff, 0}},
        // 10 bits a channel: r 0x56 -> 0x159, g 0x34 -> 0x0d0, b 0x12 -> 0x048
        {"depth 30", {32, 0x3ff00000, 0x000ffc00, 0x000003ff}, {0x48, 0x40, 0x93, 0x15, 0xff, 0xff, 0xff, 0x3f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A refused layout ends the test here, before packPixels is given it.
        ASSERT_TRUE(c.layout.isSupported());
        // The buffer holds exactly two pixels and is filled with 0xee, so any byte the packer
        // skips keeps 0xee and fails the comparison. In the 32-bit cases the fourth byte must come
        // out as 0.
        std::vector<std::uint8_t> out(2 * c.layout.bytesPerPixel(), 0xee);
        packPixels(bgr, 2, c.layout, out.data());
        EXPECT_EQ(out, c.expected);
    }
}

// The usual layout is packed several pixels a step; every length, and every start within a
// row, must give the same bytes as one pixel at a time, and nothing past the end.
TEST(RootPictureFormatTest, RowsOfEveryLengthPackIntoBlueGreenRedZero)
{
    // Forty pixels whose bytes are i*7+1, wrapping at 256, so neighbouring bytes differ and a
    // misplaced one is caught.
    std::vector<std::uint8_t> bgr(3 * 40);
    for (std::size_t i = 0; i < bgr.size(); ++i)
        bgr[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // Covers every start from 0 to 3 pixels into the row and every count that still fits in 40,
    // count 0 included.
    for (std::size_t start = 0; start < 4; ++start) {
        for (std::size_t count = 0; start + count <= 40; ++count) {
            SCOPED_TRACE("start " + std::to_string(start) + ", " + std::to_string(count) + " pixels");
            // Four spare bytes after the packed pixels stay 0xee in both vectors, so a write past
            // the end fails the comparison.
            std::vector<std::uint8_t> out(4 * count + 4, 0xee);
            // A default X11PixelLayout must give four bytes a pixel: blue, green, red, then 0.
            packPixels(bgr.data() + 3 * start, count, X11PixelLayout{}, out.data());
            std::vector<std::uint8_t> expected(4 * count + 4, 0xee);
            for (std::size_t p = 0; p < count; ++p) {
                for (std::size_t c = 0; c < 3; ++c)
                    expected[4 * p + c] = bgr[3 * (start + p) + c];
                expected[4 * p + 3] = 0;
            }
            // ASSERT ends the test at the first mismatch instead of reporting every later start
            // and count.
            ASSERT_EQ(out, expected);
        }
    }
}

TEST(RootPictureFormatTest, UnsupportedLayoutsAreRefused)
{
    // A 12-bit pixel size.
    EXPECT_FALSE((X11PixelLayout{12, 0xf00, 0x0f0, 0x00f}.isSupported()));
    // A zero red mask.
    EXPECT_FALSE((X11PixelLayout{32, 0, 0x00ff00, 0x0000ff}.isSupported()));
    // A red mask that shares bits with the blue one.
    EXPECT_FALSE((X11PixelLayout{32, 0xff00ff, 0x00ff00, 0x0000ff}.isSupported()));
    // Masks that do not fit in 16-bit pixels.
    EXPECT_FALSE((X11PixelLayout{16, 0xff0000, 0x00ff00, 0x0000ff}.isSupported()));
    // A red mask whose bits are not contiguous.
    EXPECT_FALSE((X11PixelLayout{32, 0xf0f000, 0x000f00, 0x0000ff}.isSupported()));
}

// ImageMagick writes an independent 24-bit bottom-up bitmap of a picture given as PPM.
TEST(RootPictureFormatTest, ReadsTwentyFourBitBitmapWithPaddedRows)
{
    QTemporaryDir temp;
    const std::string ppm = temp.filePath("in.ppm").toStdString();
    const std::string bmp = temp.filePath("out.bmp").toStdString();
    const int width = 3; // 9 bytes a row: padded to 12 in the bitmap
    const int height = 2;
    std::vector<std::uint8_t> rgb;
    // Each byte depends on x or y, so a swapped row or channel shows up. All values stay under
    // 256.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(40 * x + 1), static_cast<std::uint8_t>(100 * y + 2),
                                   static_cast<std::uint8_t>(10 * x + 7 * y + 3)});
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char *>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
    // Runs ImageMagick's convert at a fixed path; BMP3 with -type TrueColor asks for a 24-bit
    // bitmap. If convert is missing or takes over 30 seconds, the test fails rather than being
    // skipped.
    QProcess convert;
    convert.start("/usr/bin/convert", {QString::fromStdString(ppm), "-type", "TrueColor",
                                       "BMP3:" + QString::fromStdString(bmp)});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();

    const std::optional<BgrPixels> pixels = readBmp24(bmp);
    ASSERT_TRUE(pixels.has_value());
    ASSERT_EQ(pixels->width, width);
    ASSERT_EQ(pixels->height, height);
    std::vector<std::uint8_t> expected;
    // The expected bytes are the PPM's rows, top to bottom with the padding dropped, each pixel
    // turned from red-green-blue to blue-green-red. So readBmp24 must undo the bitmap's bottom-up
    // row order.
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        expected.insert(expected.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
    EXPECT_EQ(pixels->bgr, expected);
}

TEST(RootPictureFormatTest, RefusesFilesThatAreNotTwentyFourBitBitmaps)
{
    QTemporaryDir temp;
    const auto write = [&](const char *name, const std::string &bytes) {
        const std::string path = temp.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    // A valid 1x1 header, then variants of it.
    std::string header(54, '\0');
    // These are standard bitmap header fields: data offset at 10, info header size 40 at 14, width
    // and height at 18 and 22, one plane at 26 and 24 bits per pixel at 28. Compression, at 30,
    // stays 0.
    header[0] = 'B';
    header[1] = 'M';
    header[10] = 54;
    header[14] = 40;
    header[18] = 1;
    header[22] = 1;
    header[26] = 1;
    header[28] = 24;
    // One 3-byte pixel plus one padding byte, since bitmap rows are padded to four bytes.
    const std::string valid = header + std::string("\x01\x02\x03\x00", 4);
    ASSERT_TRUE(readBmp24(write("valid.bmp", valid)).has_value());

    std::string eightBit = valid;
    eightBit[28] = 8;
    std::string compressed = valid;
    compressed[30] = 1;
    std::string zeroWidth = valid;
    zeroWidth[18] = 0;
    // Only one of the pixel's three bytes follows the header.
    const std::string shortData = header + "\x01";
    EXPECT_FALSE(readBmp24(write("8bit.bmp", eightBit)).has_value());
    EXPECT_FALSE(readBmp24(write("rle.bmp", compressed)).has_value());
    EXPECT_FALSE(readBmp24(write("zero.bmp", zeroWidth)).has_value());
    EXPECT_FALSE(readBmp24(write("short.bmp", shortData)).has_value());
    EXPECT_FALSE(readBmp24(write("text.bmp", "hello")).has_value());
    // A missing file also gives nothing, not an exception.
    EXPECT_FALSE(readBmp24(temp.filePath("missing.bmp").toStdString()).has_value());
}

} // namespace
} // namespace tolvan
