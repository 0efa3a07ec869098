/*
 * Builds picture files in memory for the codec tests. Windows bitmaps are laid out byte by byte
 * from a BmpLayout, and PNG and JPEG files are encoded by libpng and libjpeg from a PngLayout or a
 * JpegLayout. Exif APP1 data is assembled from an ExifLayout so that it can be passed as
 * JpegLayout::app1. buildBmp and buildExif write fields exactly as given, so a test can set any of
 * them to an illegal value. writeFile and readFile move the bytes to and from disk, usually inside
 * a TempFolder that deletes itself.
 */
#pragma once

// Builders of picture files for the codec tests: PNG and JPEG through libpng and libjpeg,
// Windows bitmaps byte by byte.

#include "wallpaper/bitmap.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace tolvan::fixtures {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits of v little-endian, as BMP fields are: 0x1234 becomes 0x34 and then 0x12.
inline void put16(Bytes &b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Low half first, so 0x00010002 becomes 02 00 01 00.
inline void put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

inline void writeFile(const std::filesystem::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file; a path that cannot be opened gives empty bytes rather than an error.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder under the temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the trailing Xs in place and creates the folder with mode 0700, so the
        // buffer must be writable and end in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvan-codecs-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    // Removes the folder and everything a test left in it, pipes and links included.
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A Windows bitmap: file header, info header of `headerSize` bytes (12 = core header),
// then `extra` (masks, palette) and the pixel bytes at the offset that follows.
struct BmpLayout {
    // 12 selects the core header with 16-bit sizes; any other value gets the 40-byte field layout,
    // and the rest of a larger header stays zero.
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    Bytes extra;
    Bytes pixels;
};

inline Bytes buildBmp(const BmpLayout &layout)
{
    // Pixel data starts right after the headers and the extra bytes: for a 40-byte header with an
    // 8-byte palette, 14 + 40 + 8 = 62.
    const std::size_t offset = 14 + layout.headerSize + layout.extra.size();
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Offset 2 holds the file size, 10 the pixel offset and 14 the info header size.
    put32(b, 2, static_cast<std::uint32_t>(offset + layout.pixels.size()));
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, layout.headerSize);
    if (layout.headerSize == 12) {
        put16(b, 18, static_cast<std::uint32_t>(layout.width));
        put16(b, 20, static_cast<std::uint32_t>(layout.height));
        put16(b, 22, 1);
        put16(b, 24, layout.bitsPerPixel);
    } else {
        put32(b, 18, static_cast<std::uint32_t>(layout.width));
        put32(b, 22, static_cast<std::uint32_t>(layout.height));
        put16(b, 26, 1);
        put16(b, 28, layout.bitsPerPixel);
        put32(b, 30, layout.compression);
        // Offset 34 gets the pixel byte count, while offsets 38 to 45 and 50 to 53 stay zero.
        put32(b, 34, static_cast<std::uint32_t>(layout.pixels.size()));
        put32(b, 46, layout.coloursUsed);
    }
    std::copy(layout.extra.begin(), layout.extra.end(), b.begin() + 14 + layout.headerSize);
    b.insert(b.end(), layout.pixels.begin(), layout.pixels.end());
    return b;
}

// One PNG: samples are given per channel as 16-bit values (of the file's bit depth).
struct PngLayout {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint16_t> samples;      // width * height * channels
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha;  // tRNS for palettes
    bool colourKey = false;                  // tRNS for grey or RGB
    png_color_16 key{};
};

inline int pngChannels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    // Any other type, RGB with alpha among them, counts four samples.
    default:
        return 4;
    }
}

// libpng's write callback: the I/O pointer is the Bytes given to png_set_write_fn, and each chunk
// is appended to it.
inline void appendPngBytes(png_structp png, png_bytep data, std::size_t size)
{
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Packs one row of samples as the file stores them (MSB first below 8 bits, big-endian at 16).
inline Bytes packPngRow(const PngLayout &layout, int y)
{
    const int channels = pngChannels(layout.colorType);
    const std::size_t count = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(channels);
    const std::uint16_t *s = layout.samples.data() + static_cast<std::size_t>(y) * count;
    Bytes row;
    if (layout.bitDepth == 16) {
        for (std::size_t i = 0; i < count; ++i) {
            row.push_back(static_cast<std::uint8_t>(s[i] >> 8));
            row.push_back(static_cast<std::uint8_t>(s[i]));
        }
    } else if (layout.bitDepth == 8) {
        for (std::size_t i = 0; i < count; ++i)
            row.push_back(static_cast<std::uint8_t>(s[i]));
    } else {
        // Below 8 bits a row takes count × depth bits rounded up to whole bytes, and sample i
        // starts i × depth bits from the left. At 2 bits, sample 0 is shifted by 6, sample 3 by 0
        // and sample 4 by 6 in the next byte. Samples are OR'ed in unmasked, so each must already
        // fit in the bit depth.
        row.assign((count * static_cast<std::size_t>(layout.bitDepth) + 7) / 8, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t bit = i * static_cast<std::size_t>(layout.bitDepth);
            row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | s[i] << (8 - layout.bitDepth - bit % 8));
        }
    }
    return row;
}

inline Bytes buildPng(const PngLayout &layout)
{
    Bytes out;
    // No error callbacks are given, so libpng reports errors by a longjmp to the buffer set below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Rows and their pointers are built before setjmp, so a longjmp back into this frame finds
    // them alive and the throw destroys them normally. Rows must not change once pointers into
    // them are taken.
    std::vector<Bytes> rows;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(packPngRow(layout, y));
    std::vector<png_bytep> pointers;
    for (auto &row : rows)
        pointers.push_back(row.data());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png fixture");
    }
    // Output goes through appendPngBytes into out, with no flush function.
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), layout.bitDepth,
                 layout.colorType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    // Palette alpha and the colour key both become tRNS, the first for palette images and the
    // second for grey or RGB.
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    if (layout.colourKey)
        png_set_tRNS(png, info, nullptr, 0, &layout.key);
    png_write_info(png, info);
    // png_write_image is given every row and writes the Adam7 passes itself when the image is
    // interlaced.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of `pixels` (components 1, 3 or 4 a pixel in `input` space), stored in `stored`.
struct JpegLayout {
    int width = 0;
    int height = 0;
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE stored = JCS_YCbCr;
    int quality = 95;
    bool progressive = false;
    std::vector<std::uint8_t> pixels;
    Bytes app1; // written as an APP1 segment when not empty
};

inline Bytes buildJpeg(const JpegLayout &layout)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // With the standard error manager, an encoder error ends the process through exit instead of
    // throwing.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer itself; it is copied out and freed only after the
    // compressor is destroyed.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(layout.width);
    cinfo.image_height = static_cast<JDIMENSION>(layout.height);
    // Greyscale takes one component, CMYK four, and every other space three.
    cinfo.input_components = layout.input == JCS_GRAYSCALE ? 1 : layout.input == JCS_CMYK ? 4 : 3;
    cinfo.in_color_space = layout.input;
    // The defaults depend on in_color_space, so the stored space and the quality are applied after
    // them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, layout.stored);
    jpeg_set_quality(&cinfo, layout.quality, TRUE);
    if (layout.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Markers must be written after jpeg_start_compress and before the first scanline.
    if (!layout.app1.empty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, layout.app1.data(), static_cast<unsigned>(layout.app1.size()));
    const std::size_t stride = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const rows but only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(layout.pixels.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// One entry of an EXIF IFD; a SHORT value (type 3) fills the first two bytes of the value field.
struct ExifEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 3;
    std::uint32_t count = 1;
    std::uint32_t value = 0;
};

// The data of an Exif APP1 segment: signature, TIFF header, IFD0 written at offset 8.
struct ExifLayout {
    bool bigEndian = false;
    std::vector<ExifEntry> entries;
    std::uint32_t ifdOffset = 8;    // where the header says IFD0 starts
    int count = -1;                 // the entry count written; -1: the number of entries
    std::uint32_t nextIfd = 0;
};

inline Bytes buildExif(const ExifLayout &layout)
{
    // The six-byte signature comes before the TIFF header, so every offset in the data counts from
    // the byte order mark and not from "Exif".
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](std::uint32_t v) {
        const std::uint8_t high = static_cast<std::uint8_t>(v >> 8), low = static_cast<std::uint8_t>(v);
        b.insert(b.end(), layout.bigEndian ? std::initializer_list<std::uint8_t>{high, low}
                                           : std::initializer_list<std::uint8_t>{low, high});
    };
    // u32 writes its halves in the file's order: high half first for big-endian, low half first
    // for little-endian.
    auto u32 = [&](std::uint32_t v) {
        u16(layout.bigEndian ? v >> 16 : v & 0xFFFF);
        u16(layout.bigEndian ? v & 0xFFFF : v >> 16);
    };
    b.insert(b.end(), layout.bigEndian ? 'M' : 'I');
    b.insert(b.end(), layout.bigEndian ? 'M' : 'I');
    // 42 is the TIFF magic number, written in the chosen byte order.
    u16(42);
    u32(layout.ifdOffset);
    // A count that differs from the entries written lets a test make the IFD misstate its own
    // length.
    u16(layout.count >= 0 ? static_cast<std::uint32_t>(layout.count) : static_cast<std::uint32_t>(layout.entries.size()));
    for (const ExifEntry &entry : layout.entries) {
        u16(entry.tag);
        u16(entry.type);
        u32(entry.count);
        // A SHORT is left-justified in the four-byte value field and padded with two zero bytes in
        // either byte order; other types write all four bytes.
        if (entry.type == 3) {
            u16(entry.value);
            u16(0);
        } else {
            u32(entry.value);
        }
    }
    // The next-IFD offset follows the entries, and 0 ends the chain.
    u32(layout.nextIfd);
    return b;
}

// A camera's IFD0: the maker's name ("Cam", type ASCII) and then the orientation.
inline Bytes orientationExif(int orientation, bool bigEndian = false)
{
    // With the default offset IFD0 starts at 8, so the orientation, as the second twelve-byte
    // entry, starts at 8 + 2 + 12 = 22 from the byte order mark.
    return buildExif({bigEndian, {{0x010F, 2, 4, 0x43616D00}, {0x0112, 3, 1, static_cast<std::uint32_t>(orientation)}}});
}

} // namespace tolvan::fixtures
