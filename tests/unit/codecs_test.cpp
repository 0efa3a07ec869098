// Decoding of JPEG, PNG and Windows bitmap pictures and writing of Windows bitmaps,
// checked pixel by pixel against pictures built here.

#include "unit/codec_fixtures.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/picture_decoder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <functional>

namespace tolvan {
namespace {

using namespace fixtures;

// Background colour used by `decode` unless a test passes another. Pixels that are transparent in
// a PNG, or never reached by an RLE bitmap stream, come out in this colour; `fromIndexes` and
// `pngFixture` rely on that for their expected bitmaps.
constexpr Rgb kBackground{10, 20, 30};

Bitmap decode(const Bytes &bytes, Rgb background = kBackground)
{
    // The last argument is only a label string. These tests look only at the returned Bitmap, or
    // at the PictureError thrown.
    return decodePictureBytes(bytes.data(), bytes.size(), background, "test");
}

void setPixel(Bitmap &bitmap, int x, int y, int red, int green, int blue)
{
    // Bitmaps hold three bytes per pixel in blue, green, red order starting at `row(y)`. There is
    // no bounds check, so callers must keep x and y inside the bitmap.
    std::uint8_t *p = bitmap.row(y) + x * 3;
    // Each int is cut to a byte, so values outside 0..255 wrap: 256 is stored as 0, and 453 as
    // 197.
    p[0] = static_cast<std::uint8_t>(blue);
    p[1] = static_cast<std::uint8_t>(green);
    p[2] = static_cast<std::uint8_t>(red);
}

// A bitmap filled from a function giving red, green, blue of each pixel.
Bitmap makeBitmap(int width, int height, const std::function<std::array<int, 3>(int, int)> &colour)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // `colour` returns red, green, blue; `setPixel` reorders them into the stored
            // blue-first layout.
            const auto [r, g, b] = colour(x, y);
            setPixel(bitmap, x, y, r, g, b);
        }
    return bitmap;
}

::testing::AssertionResult samePixels(const Bitmap &expected, const Bitmap &actual)
{
    // Sizes are compared first, so the loop below never reads past the end of the smaller bitmap's
    // rows.
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                             << expected.width() << "x" << expected.height();
    // Walks bytes rather than pixels and reports only the first difference. Byte x is pixel x / 3,
    // and channel x % 3 counts 0 as blue, so byte 7 is pixel 2, channel 1 (green).
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width() * 3; ++x)
            if (expected.row(y)[x] != actual.row(y)[x])
                return ::testing::AssertionFailure() << "pixel " << x / 3 << "," << y << " channel " << x % 3 << ": "
                                                     << int(actual.row(y)[x]) << ", expected " << int(expected.row(y)[x]);
    return ::testing::AssertionSuccess();
}

// ---- Windows bitmaps -------------------------------------------------------------------

constexpr int kW = 5; // odd, so every bit depth needs row padding
// With kW = 5 and kH = 3, `directColour` stays within a byte: red runs 158..200, green 0..144 and
// blue 0..162.
constexpr int kH = 3;

std::array<int, 3> directColour(int x, int y)
{
    // Every pixel gets a different colour, so a swapped channel, a mirrored row or a shifted
    // column shows up as a mismatch.
    return {200 - x * 10 - y, y * 70 + x, x * 40 + y};
}

// File rows in bottom-up order (or top-down), each made by `row` and padded to 4 bytes.
Bytes rows(int height, bool topDown, const std::function<Bytes(int)> &row)
{
    Bytes out;
    for (int i = 0; i < height; ++i) {
        // A bottom-up file stores the last picture row first, so file row i holds picture row
        // height - 1 - i.
        Bytes r = row(topDown ? i : height - 1 - i);
        // Rounds the length up to a multiple of four with zero bytes: 15 becomes 16 and 5 becomes
        // 8. An already aligned row is left as it is.
        r.resize((r.size() + 3) & ~std::size_t{3}, 0);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

TEST(BmpDecoder, DirectColourLayouts)
{
    const Bitmap expected = makeBitmap(kW, kH, directColour);
    // Builds one file row of blue, green, red bytes. With `withX` set, it adds a fourth filler
    // byte per pixel, which the 32-bit layout must ignore.
    auto bgr = [](int y, bool withX) {
        Bytes r;
        for (int x = 0; x < kW; ++x) {
            const auto [red, green, blue] = directColour(x, y);
            r.insert(r.end(), {std::uint8_t(blue), std::uint8_t(green), std::uint8_t(red)});
            if (withX)
                r.push_back(0xEE); // unused fourth byte
        }
        return r;
    };
    // 32 bits with red in the low byte, described by masks.
    auto rgbx = [](int y) {
        Bytes r;
        for (int x = 0; x < kW; ++x) {
            const auto [red, green, blue] = directColour(x, y);
            r.insert(r.end(), {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue), 0x11});
        }
        return r;
    };
    // These are the red, green and blue masks in that order. Red is the lowest byte here, matching
    // the byte order of `rgbx`.
    Bytes masks(12);
    put32(masks, 0, 0x000000FF);
    put32(masks, 4, 0x0000FF00);
    put32(masks, 8, 0x00FF0000);

    struct Case {
        const char *name;
        BmpLayout layout;
    };
    // Each BmpLayout gives, in order: header size, width, height (negative means top-down), bits
    // per pixel, compression (3 is bitfields), colours used, the bytes after the header, and the
    // pixel rows.
    Case cases[] = {
        {"24 bits bottom-up", {40, kW, kH, 24, 0, 0, {}, rows(kH, false, [&](int y) { return bgr(y, false); })}},
        {"24 bits top-down", {40, kW, -kH, 24, 0, 0, {}, rows(kH, true, [&](int y) { return bgr(y, false); })}},
        {"24 bits core header", {12, kW, kH, 24, 0, 0, {}, rows(kH, false, [&](int y) { return bgr(y, false); })}},
        {"32 bits", {40, kW, kH, 32, 0, 0, {}, rows(kH, false, [&](int y) { return bgr(y, true); })}},
        {"32 bits bitfields after info header", {40, kW, kH, 32, 3, 0, masks, rows(kH, false, rgbx)}},
        {"32 bits bitfields in V4 header", {108, kW, kH, 32, 3, 0, {}, rows(kH, false, rgbx)}},
        {"32 bits bitfields in V5 header, top-down", {124, kW, -kH, 32, 3, 0, {}, rows(kH, true, rgbx)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = buildBmp(c.layout);
        // Offset 54 is the 14-byte file header plus the first 40 header bytes. V4 and V5 headers
        // keep their colour masks there, so the same three masks are copied into the header
        // instead of following it.
        if (c.layout.headerSize > 40 && c.layout.compression == 3)
            std::copy(masks.begin(), masks.end(), file.begin() + 54); // masks inside the header
        EXPECT_TRUE(samePixels(expected, decode(file)));
    }
}

TEST(BmpDecoder, SixteenBitPixels)
{
    struct Case {
        const char *name;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        std::vector<std::uint16_t> pixels;
        std::vector<std::array<int, 3>> expected;
    };
    // Without masks, 16 bits are read as 5-5-5 and the top bit is ignored, so 0x8000 is black. A
    // 5-bit value of 31 gives 255 and a value of 16 gives 132. In 565, the 6-bit green value 32 of
    // 0x8410 gives 130.
    const Case cases[] = {
        {"555 without masks", 0, {},
         {0x7C00, 0x03E0, 0x001F, 0x4210, 0x7FFF, 0x8000},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {132, 132, 132}, {255, 255, 255}, {0, 0, 0}}},
        {"565 bitfields", 3, {0xF800, 0x07E0, 0x001F},
         {0xF800, 0x07E0, 0x001F, 0x8410, 0xFFFF, 0x0000},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {132, 130, 132}, {255, 255, 255}, {0, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes extra;
        // Each mask is appended as a four-byte entry after the header. The 555 case has no masks,
        // so its compression 0 carries nothing extra.
        for (std::uint32_t m : c.masks) {
            extra.resize(extra.size() + 4);
            put32(extra, extra.size() - 4, m);
        }
        Bytes pixels(c.pixels.size() * 2 + 2, 0); // one row, padded
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
            put16(pixels, i * 2, c.pixels[i]);
        const int width = static_cast<int>(c.pixels.size());
        const Bitmap expected = makeBitmap(width, 1, [&](int x, int) { return c.expected[static_cast<std::size_t>(x)]; });
        EXPECT_TRUE(samePixels(expected, decode(buildBmp({40, width, 1, 16, c.compression, 0, extra, pixels}))));
    }
}

TEST(BmpDecoder, PaletteDepths)
{
    auto paletteColour = [](int i) { return std::array<int, 3>{30 * i + 3, 20 * i + 2, 10 * i + 1}; };
    struct Case {
        std::uint16_t bits;
        int colours;            // indexes used: (x + 2y) % colours
        std::uint32_t declared; // coloursUsed in the header
        std::uint32_t headerSize;
    };
    const Case cases[] = {{1, 2, 0, 40}, {4, 16, 0, 40}, {4, 7, 7, 40}, {8, 6, 6, 40}, {8, 6, 0, 40}, {8, 6, 0, 12},
                          {1, 2, 0, 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, header " + std::to_string(c.headerSize) + ", "
                     + std::to_string(c.declared) + " colours declared");
        // The palette has as many entries as the header declares, or 2^bits when it declares none.
        // So 4 bits with 7 declared gives 7 entries, and 8 bits with 0 declared gives 256.
        const std::size_t entries = c.declared ? c.declared : std::size_t{1} << c.bits;
        // The 12-byte core header uses three-byte palette entries. The larger headers use four,
        // with the fourth byte left zero.
        const std::size_t entrySize = c.headerSize == 12 ? 3 : 4;
        Bytes palette(entries * entrySize, 0);
        for (std::size_t i = 0; i < entries; ++i) {
            const auto [r, g, b] = paletteColour(static_cast<int>(i));
            // Colours above 255 (for example 30 * 15 + 3) wrap in this byte cast, and the same way
            // in `setPixel` for the expected bitmap, so both sides still agree.
            palette[i * entrySize] = std::uint8_t(b);
            palette[i * entrySize + 1] = std::uint8_t(g);
            palette[i * entrySize + 2] = std::uint8_t(r);
        }
        auto index = [&](int x, int y) { return (x + 2 * y) % c.colours; };
        Bytes pixels = rows(kH, false, [&](int y) {
            // Bytes needed for kW pixels, rounded up: one byte at 1 bit, three at 4 bits, five at
            // 8 bits.
            Bytes r((kW * c.bits + 7) / 8, 0);
            for (int x = 0; x < kW; ++x) {
                const int bit = x * c.bits;
                // Packs the leftmost pixel into the highest bits. At 4 bits, x = 0 shifts by 4
                // into the high nibble and x = 1 shifts by 0 into the low nibble. At 1 bit, x = 0
                // lands in bit 7.
                r[bit / 8] = std::uint8_t(r[bit / 8] | index(x, y) << (8 - c.bits - bit % 8));
            }
            return r;
        });
        const Bitmap expected = makeBitmap(kW, kH, [&](int x, int y) { return paletteColour(index(x, y)); });
        // Palette bitmaps are uncompressed (compression 0) and bottom-up. Only `colours` of the
        // entries are ever indexed.
        EXPECT_TRUE(samePixels(expected, decode(buildBmp({c.headerSize, kW, kH, c.bits, 0, c.declared, palette, pixels}))));
    }
}

Bytes greyPalette(int entries)
{
    Bytes palette;
    for (int i = 0; i < entries; ++i)
        palette.insert(palette.end(), {std::uint8_t(i * 40), std::uint8_t(i * 40), std::uint8_t(i * 40), 0});
    return palette;
}

// Expected rows of an RLE picture: palette indexes, -1 where the picture stays background.
Bitmap fromIndexes(const std::vector<std::vector<int>> &indexes)
{
    // Rows are listed top row first, as the Bitmap stores them. The width comes from the first
    // row, so every row must be that long.
    const int width = static_cast<int>(indexes[0].size());
    return makeBitmap(width, static_cast<int>(indexes.size()), [&](int x, int y) {
        const int i = indexes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        return i < 0 ? std::array<int, 3>{kBackground.red, kBackground.green, kBackground.blue}
                     : std::array<int, 3>{i * 40, i * 40, i * 40};
    });
}

TEST(BmpDecoder, Rle8RunsAbsoluteDeltaAndEscapes)
{
    // Trace on the 6 x 4 picture. Bottom row: three 1s, then absolute 2, 3, 0 plus one pad byte,
    // then end of line. Row 2: two 2s at x 0-1, then a delta to x = 4 one row up. Row 1: two 3s at
    // x 4-5, then end of line. Top row: a run of 8 cut to 6, then end of bitmap.
    const Bytes stream = {
        3, 1, 0, 3, 2, 3, 0, 0xAA, 0, 0, // bottom row: run, absolute run of 3 (padded), end of line
        2, 2, 0, 2, 2, 1,                // next row: run of 2, then delta 2 right, 1 up
        2, 3, 0, 0,                      // run of 2 from x = 4, end of line
        8, 1, 0, 1,                      // run longer than the row (clipped), end of bitmap
    };
    const Bitmap expected = fromIndexes({
        {1, 1, 1, 1, 1, 1},
        {-1, -1, -1, -1, 3, 3},
        {2, 2, -1, -1, -1, -1},
        {1, 1, 1, 2, 3, 0},
    });
    // Compression 1 is 8-bit run-length coding, with four colours declared to match the four-entry
    // grey palette.
    EXPECT_TRUE(samePixels(expected, decode(buildBmp({40, 6, 4, 8, 1, 4, greyPalette(4), stream}))));
}

TEST(BmpDecoder, Rle4RunsAndAbsoluteNibbles)
{
    // On the 7-wide picture, the bottom row gets five alternating nibbles (1, 2, 1, 2, 1) and then
    // absolute nibbles 3, 0, 2. Only 3 and 0 fit, so the 2 is dropped. The top row's five absolute
    // nibbles take three bytes plus one pad byte to reach a word boundary.
    const Bytes stream = {
        5, 0x12, 0, 3, 0x30, 0x20, 0, 0,  // bottom row: alternating run, 3 nibbles absolute, end of line
        0, 5, 0x12, 0x31, 0x20, 0x00, 0, 1, // 5 nibbles absolute (padded to a word), end of bitmap
    };
    const Bitmap expected = fromIndexes({
        {1, 2, 3, 1, 2, -1, -1},
        {1, 2, 1, 2, 1, 3, 0},
    });
    // Compression 2 is 4-bit run-length coding. Pixels the stream never reaches keep the
    // background, shown as -1.
    EXPECT_TRUE(samePixels(expected, decode(buildBmp({40, 7, 2, 4, 2, 4, greyPalette(4), stream}))));
}

// ---- PNG ------------------------------------------------------------------------------

std::uint8_t blend(int c, int a, int bg)
{
    // Mixes colour c over bg at alpha a (0..255) with rounding to nearest. For c = 255, a = 128,
    // bg = 0: (32640 + 127) / 255 = 128.
    return std::uint8_t((c * a + bg * (255 - a) + 127) / 255);
}

struct PngCase {
    int colorType;
    int bitDepth;
    // Adds a tRNS colour key equal to the colour of pixel (0, 0).
    bool colourKey = false;
};

// Builds a PNG of the case and the pixels it must decode to over kBackground.
std::pair<PngLayout, Bitmap> pngFixture(const PngCase &c, bool interlaced)
{
    constexpr int width = 11, height = 9;
    // The layout starts with no samples, palette or key; the loop below fills them to match the
    // expected bitmap.
    PngLayout layout{width, height, c.colorType, c.bitDepth, interlaced, {}, {}, {}, false, {}};
    const bool sixteen = c.bitDepth == 16;
    // Multiplying by 257 puts the 8-bit value in both bytes of a 16-bit sample (200 becomes
    // 51400), so an exact reduction back to 8 bits returns the value itself.
    const std::uint16_t scale = sixteen ? 257 : 1; // 8-bit values stored exactly in 16 bits
    Bitmap expected(width, height);
    // 8-bit palettes use 20 entries. Smaller depths use every index they can hold: 2, 4 or 16.
    const int paletteSize = c.bitDepth == 8 ? 20 : 1 << c.bitDepth;
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < paletteSize; ++i)
            layout.palette.push_back({std::uint8_t(i * 50), std::uint8_t(i * 90), std::uint8_t(i * 130)});
        layout.paletteAlpha = {0, 128, 200};
        // A 1-bit palette has only two entries, so its alpha table is cut to two. Entries past the
        // alpha table stay opaque.
        layout.paletteAlpha.resize(std::min<std::size_t>(3, layout.palette.size())); // tRNS may not outgrow PLTE
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // base, and the r, g, b and a derived from it, vary with position so that neighbouring
            // pixels differ.
            const int base = x * 23 + y * 41;
            int r = base % 256, g = base * 3 % 256, b = base * 5 % 256;
            const int a = x * y * 37 % 256;
            switch (c.colorType) {
            case PNG_COLOR_TYPE_GRAY: {
                // For 16-bit grey, max stays 255 and the sample is scaled by 257. For smaller
                // depths, v * 255 / max spreads the levels: at 2 bits, v = 2 gives 170.
                const int max = (1 << std::min(c.bitDepth, 8)) - 1;
                const int v = base % (max + 1);
                layout.samples.push_back(std::uint16_t(v * scale));
                r = g = b = v * 255 / max;
                if (c.colourKey && x == 0 && y == 0)
                    layout.key.gray = std::uint16_t(v);
                break;
            }
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                layout.samples.insert(layout.samples.end(), {std::uint16_t(r * scale), std::uint16_t(a * scale)});
                // Grey with alpha uses r as the grey level of all three channels.
                g = b = r;
                break;
            case PNG_COLOR_TYPE_RGB:
                layout.samples.insert(layout.samples.end(),
                                    {std::uint16_t(r * scale), std::uint16_t(g * scale), std::uint16_t(b * scale)});
                if (c.colourKey && x == 0 && y == 0)
                    layout.key = {0, std::uint16_t(r), std::uint16_t(g), std::uint16_t(b), 0};
                break;
            case PNG_COLOR_TYPE_RGB_ALPHA:
                layout.samples.insert(layout.samples.end(), {std::uint16_t(r * scale), std::uint16_t(g * scale),
                                                         std::uint16_t(b * scale), std::uint16_t(a * scale)});
                break;
            case PNG_COLOR_TYPE_PALETTE: {
                const int i = base % paletteSize;
                layout.samples.push_back(std::uint16_t(i));
                const png_color &p = layout.palette[static_cast<std::size_t>(i)];
                r = p.red, g = p.green, b = p.blue;
                break;
            }
            }
            int alpha = 255;
            // The alpha mask bit is set only for grey-alpha and RGB-alpha, so every other colour
            // type stays opaque unless a palette alpha applies.
            if (c.colorType & PNG_COLOR_MASK_ALPHA)
                alpha = a;
            // `samples.back()` is the palette index just pushed. Indexes beyond the alpha table
            // keep alpha 255.
            if (c.colorType == PNG_COLOR_TYPE_PALETTE && layout.samples.back() < layout.paletteAlpha.size())
                alpha = layout.paletteAlpha[layout.samples.back()];
            setPixel(expected, x, y, blend(r, alpha, kBackground.red), blend(g, alpha, kBackground.green),
                     blend(b, alpha, kBackground.blue));
        }
    if (c.colourKey) {
        layout.colourKey = true;
        // Every pixel of the key colour (at least the first one) becomes background.
        const Bitmap plain = expected;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::equal(plain.row(y) + x * 3, plain.row(y) + x * 3 + 3, plain.row(0)))
                    setPixel(expected, x, y, kBackground.red, kBackground.green, kBackground.blue);
    }
    return {layout, expected};
}

TEST(PngDecoder, EveryColourTypeAndDepthInterlacedOrNot)
{
    const PngCase cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1},       {PNG_COLOR_TYPE_GRAY, 2},      {PNG_COLOR_TYPE_GRAY, 4},
        {PNG_COLOR_TYPE_GRAY, 8},       {PNG_COLOR_TYPE_GRAY, 16},     {PNG_COLOR_TYPE_GRAY, 8, true},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB, 8},
        {PNG_COLOR_TYPE_RGB, 16},       {PNG_COLOR_TYPE_RGB, 8, true}, {PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16}, {PNG_COLOR_TYPE_PALETTE, 1},   {PNG_COLOR_TYPE_PALETTE, 2},
        {PNG_COLOR_TYPE_PALETTE, 4},    {PNG_COLOR_TYPE_PALETTE, 8},
    };
    // 17 cases, each both plain and interlaced, for 34 decodes. Interlacing must not change a
    // single pixel.
    for (const PngCase &c : cases)
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE("colour type " + std::to_string(c.colorType) + ", " + std::to_string(c.bitDepth) + " bits"
                         + (c.colourKey ? ", tRNS key" : "") + (interlaced ? ", interlaced" : ""));
            const auto [layout, expected] = pngFixture(c, interlaced);
            EXPECT_TRUE(samePixels(expected, decode(buildPng(layout))));
        }
}

TEST(PngDecoder, HalfTransparentPixelBlendsWithTheBackgroundGiven)
{
    // The first pixel is (255, 0, 100) at alpha 128. The second has alpha 0, so it must come out
    // as the background colour.
    PngLayout layout{2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {255, 0, 100, 128, 0, 0, 0, 0}, {}, {}, false, {}};
    const Bitmap black = decode(buildPng(layout), Rgb{0, 0, 0});
    // 255 * 128 / 255 = 128, 100 * 128 / 255 = 50.2
    EXPECT_TRUE(samePixels(makeBitmap(2, 1, [](int x, int) {
                               return x == 0 ? std::array<int, 3>{128, 0, 50} : std::array<int, 3>{0, 0, 0};
                           }),
                           black));
    const Bitmap white = decode(buildPng(layout), Rgb{255, 255, 255});
    EXPECT_TRUE(samePixels(makeBitmap(2, 1, [](int x, int) {
                               // Over white, green is (0 + 255 * 127 + 127) / 255 = 127.5,
                               // truncated to 127. Blue is (12800 + 32385 + 127) / 255, which
                               // gives 177.
                               return x == 0 ? std::array<int, 3>{255, 127, 177} : std::array<int, 3>{255, 255, 255};
                           }),
                           white));
}

// ---- JPEG -----------------------------------------------------------------------------

// The same file decoded with libjpeg's plain RGB output, turned into blue-green-red.
Bitmap referenceJpegDecode(const Bytes &bytes)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // The output colour space must be chosen after the header is read and before decompression
    // starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Bitmap out(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    // Scratch row for one RGB scanline. Its length is taken from the bitmap's stride.
    std::vector<std::uint8_t> row(out.stride());
    while (cinfo.output_scanline < cinfo.output_height) {
        // y is taken before reading, because `jpeg_read_scanlines` advances `output_scanline`.
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&cinfo, &p, 1);
        for (int x = 0; x < out.width(); ++x)
            setPixel(out, x, y, row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

std::vector<std::uint8_t> noisyRgb(int width, int height)
{
    std::vector<std::uint8_t> pixels;
    // A fixed seed makes the noise the same in every run.
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            // noise is 0..39, so on 67 x 45 the channels stay below 256: at most 66 * 3 + 39 = 237
            // and 44 * 4 + 39 = 215.
            const int noise = int(seed >> 16) % 40;
            pixels.insert(pixels.end(), {std::uint8_t(x * 3 + noise), std::uint8_t(y * 4 + noise), std::uint8_t(200 - noise)});
        }
    return pixels;
}

TEST(JpegDecoder, MatchesLibjpegReferenceBitForBit)
{
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        // 67 x 45 is not a multiple of 8 in either direction, so edge blocks are only partly
        // covered.
        const Bytes file = buildJpeg({67, 45, JCS_RGB, JCS_YCbCr, 90, progressive, noisyRgb(67, 45)});
        // The decoder's output must equal libjpeg's own RGB result byte for byte, in both baseline
        // and progressive files.
        EXPECT_TRUE(samePixels(referenceJpegDecode(file), decode(file)));
    }
}

// Four flat 16 x 16 quadrants; after a high-quality round trip each quadrant's inner pixels
// are within a small tolerance of its colour.
TEST(JpegDecoder, ColourSpacesGiveTheRightColours)
{
    const std::array<int, 3> colours[4] = {{220, 30, 40}, {20, 180, 60}, {40, 50, 210}, {128, 128, 128}};
    // Quadrant 0 is top left, 1 top right, 2 bottom left and 3 bottom right, each 16 x 16.
    auto quadrant = [](int x, int y) { return (y / 16) * 2 + x / 16; };
    struct Case {
        const char *name;
        J_COLOR_SPACE input, stored;
        bool progressive;
    };
    const Case cases[] = {{"YCbCr", JCS_RGB, JCS_YCbCr, false},   {"YCbCr progressive", JCS_RGB, JCS_YCbCr, true},
                          {"RGB stored", JCS_RGB, JCS_RGB, false}, {"grey", JCS_GRAYSCALE, JCS_GRAYSCALE, false},
                          {"Adobe CMYK", JCS_CMYK, JCS_CMYK, false}, {"Adobe YCCK", JCS_CMYK, JCS_YCCK, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const auto [r, g, b] = colours[quadrant(x, y)];
                // Grey input takes the red value of each colour as its only sample.
                if (c.input == JCS_GRAYSCALE)
                    pixels.push_back(std::uint8_t(r));
                else if (c.input == JCS_CMYK) // Adobe's inverted inks: 255 is no ink; grey uses black ink
                    pixels.insert(pixels.end(), quadrant(x, y) == 3
                                                    ? std::initializer_list<std::uint8_t>{255, 255, 255, 128}
                                                    : std::initializer_list<std::uint8_t>{std::uint8_t(r), std::uint8_t(g),
                                                                                          std::uint8_t(b), 255});
                else
                    pixels.insert(pixels.end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
            }
        // Quality 100 keeps round-trip error small enough for the tolerance of 3 below.
        const Bitmap out = decode(buildJpeg({32, 32, c.input, c.stored, 100, c.progressive, pixels}));
        ASSERT_EQ(out.width(), 32);
        ASSERT_EQ(out.height(), 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Only pixels 3..12 inside each 16-pixel block are checked.
                if (x % 16 < 3 || x % 16 > 12 || y % 16 < 3 || y % 16 > 12)
                    continue; // edges blur between quadrants
                // For CMYK, quadrants 0 to 2 store r, g, b as inverted inks with no black, so they
                // read back as r, g, b. Quadrant 3 has black ink 128 on white, which gives 255 *
                // 128 / 255 = 128 grey.
                auto [r, g, b] = colours[quadrant(x, y)];
                if (c.input == JCS_GRAYSCALE)
                    g = b = r;
                const std::uint8_t *p = out.row(y) + x * 3;
                // Byte 0 is blue and byte 2 is red, following the Bitmap layout.
                ASSERT_NEAR(p[0], b, 3) << x << "," << y;
                ASSERT_NEAR(p[1], g, 3) << x << "," << y;
                ASSERT_NEAR(p[2], r, 3) << x << "," << y;
            }
    }
}

// ---- Files ----------------------------------------------------------------------------

TEST(PictureFile, FormatIsTakenFromTheContentNotTheName)
{
    TempFolder folder;
    const auto [pngSpec, pngPixels] = pngFixture({PNG_COLOR_TYPE_RGB, 8}, false);
    const Bitmap bmpPixels = makeBitmap(kW, kH, directColour);
    const Bytes jpeg = buildJpeg({67, 45, JCS_RGB, JCS_YCbCr, 90, false, noisyRgb(67, 45)});
    // Each extension names another format than the content. The format must come from the bytes,
    // and a name without an extension must still decode.
    writeFile(folder / "png.jpg", buildPng(pngSpec));
    writeFile(folder / "bmp.png", encodeBitmap(bmpPixels));
    writeFile(folder / "jpeg.bmp", jpeg);
    writeFile(folder / "no-extension", buildPng(pngSpec));
    EXPECT_TRUE(samePixels(pngPixels, decodePictureFile((folder / "png.jpg").string(), kBackground)));
    EXPECT_TRUE(samePixels(bmpPixels, decodePictureFile((folder / "bmp.png").string())));
    EXPECT_TRUE(samePixels(referenceJpegDecode(jpeg), decodePictureFile((folder / "jpeg.bmp").string())));
    EXPECT_TRUE(samePixels(pngPixels, decodePictureFile((folder / "no-extension").string(), kBackground)));
}

// ---- Bitmap writer --------------------------------------------------------------------

TEST(BmpWriter, EncodesBottomUpPaddedRowsThatDecodeBack)
{
    const Bitmap picture = makeBitmap(kW, kH, directColour);
    const Bytes bytes = encodeBitmap(picture);
    const std::size_t rowBytes = 16; // 5 * 3 = 15, padded to 16
    // 54 header bytes plus three rows of 16 bytes each: 102 bytes.
    ASSERT_EQ(bytes.size(), 54 + rowBytes * kH);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Little-endian fields: file size at 2, pixel data offset at 10, header size at 14, width at
    // 18 and height at 22.
    EXPECT_EQ(u32(2), bytes.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), std::uint32_t(kW));
    EXPECT_EQ(u32(22), std::uint32_t(kH)); // positive height: bottom-up
    // Bits per pixel (24) at offset 28, then compression 0 (uncompressed) at offset 30.
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(u32(30), 0u);
    // The first stored row is the bottom one; padding bytes are zero.
    EXPECT_TRUE(std::equal(picture.row(kH - 1), picture.row(kH - 1) + 15, bytes.begin() + 54));
    for (int i = 0; i < kH; ++i)
        EXPECT_EQ(bytes[54 + rowBytes * std::size_t(i) + 15], 0);
    EXPECT_TRUE(samePixels(picture, decode(bytes)));
}

std::vector<std::string> folderEntries(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorting makes the comparisons independent of directory order. Hidden names starting with '.'
    // sort before capital letters.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BmpWriter, ReplacesTheFileAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const std::string path = (folder / "Tolvan.bmp").string();
    writeBitmapFile(makeBitmap(7, 4, directColour), path);
    const Bitmap second = makeBitmap(3, 9, [](int x, int y) { return std::array<int, 3>{x * 50, y * 20, 99}; });
    // The second bitmap has a different size, so a full replacement is needed, not an in-place
    // overwrite.
    writeBitmapFile(second, path);
    EXPECT_TRUE(samePixels(second, decodePictureFile(path)));
    // Only the target name remains, so no temporary or old file is left behind.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"Tolvan.bmp"});
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

// A write flushed later keeps the replaced file aside until the flush, so that freeing it does
// not hold up the change; readers of the name see the new file at once.
TEST(BmpWriter, AFileReplacedForALaterFlushGoesAtTheFlush)
{
    // Both later-flush modes must behave the same in every check below.
    for (const BitmapFlush flush : {BitmapFlush::Later, BitmapFlush::AfterShown}) {
        SCOPED_TRACE(static_cast<int>(flush));
        TempFolder folder;
        const std::string path = (folder / "Tolvan.bmp").string();
        const Bitmap first = makeBitmap(7, 4, directColour);
        writeBitmapFile(first, path, flush); // nothing to replace yet
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"Tolvan.bmp"});
        const Bytes firstBytes = readFile(path);
        // These exact permissions are set so the check after the second write can show that the
        // replacement carries them over.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        const Bitmap second = makeBitmap(3, 9, [](int x, int y) { return std::array<int, 3>{x * 50, y * 20, 99}; });
        writeBitmapFile(second, path, flush);
        EXPECT_TRUE(samePixels(second, decodePictureFile(path)));
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // The replaced file stays under the hidden name `.Tolvan.bmp.old` with its bytes
        // unchanged, while the target name already shows the new picture.
        EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{".Tolvan.bmp.old", "Tolvan.bmp"}));
        EXPECT_EQ(readFile((folder / ".Tolvan.bmp.old").string()), firstBytes);

        // The flush deletes the kept-aside file and leaves the new one alone.
        flushBitmapFile(path);
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"Tolvan.bmp"});
        EXPECT_TRUE(samePixels(second, decodePictureFile(path)));

        // A folder in the file's place is refused as before, and stays where it is.
        const std::string taken = (folder / "taken.bmp").string();
        std::filesystem::create_directory(taken);
        EXPECT_THROW(writeBitmapFile(second, taken, flush), PictureError);
        EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"Tolvan.bmp", "taken.bmp"}));
        EXPECT_TRUE(std::filesystem::is_directory(taken));
    }
}

// A failing write (here: the file size limit of the process) keeps the old file whole.
TEST(BmpWriter, FailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = (folder / "Tolvan.bmp").string();
    writeBitmapFile(makeBitmap(7, 4, directColour), path);
    const Bytes before = readFile(path);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. 200 x 200 x 3 = 120000 bytes of pixels is far over 4096.
    small.rlim_cur = 4096;
    // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
    // ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        writeBitmapFile(Bitmap(200, 200), path);
    } catch (const PictureError &error) {
        message = error.what();
    }
    // The limit and handler are restored before any EXPECT, so a failed check here does not leave
    // later tests writing under the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    // The message must contain this fixed wording and name the target path.
    EXPECT_NE(message.find("kan niet worden geschreven"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"Tolvan.bmp"});
}

TEST(BmpWriter, RefusesMissingFolderAndEmptyBitmap)
{
    TempFolder folder;
    const std::string inMissingFolder = (folder / "nowhere" / "Tolvan.bmp").string();
    // A path in a folder that does not exist must throw and not create the folder.
    EXPECT_THROW(writeBitmapFile(Bitmap(2, 2), inMissingFolder), PictureError);
    EXPECT_THROW(writeBitmapFile(Bitmap(), (folder / "empty.bmp").string()), PictureError);
    // A default Bitmap and a zero-width one are both refused, whether writing a file or only
    // encoding.
    EXPECT_THROW(encodeBitmap(Bitmap(0, 5)), PictureError);
    // The target being a folder: the rename fails and the temporary file goes away.
    std::filesystem::create_directory(folder / "taken.bmp");
    // The child makes the folder non-empty, so renaming a file over it cannot succeed.
    std::filesystem::create_directory(folder / "taken.bmp" / "child");
    EXPECT_THROW(writeBitmapFile(Bitmap(2, 2), (folder / "taken.bmp").string()), PictureError);
    // After the failed rename, only the folder remains.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"taken.bmp"});
}

} // namespace
} // namespace tolvan
