#pragma once

// Pictures the benchmarks work on: photographic in size, made on the spot.

#include "wallpaper/bitmap.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace tolvan::bench {

// A smooth gradient with noise, so the entropy data is of photographic size.
inline Bitmap gradient(int width, int height)
{
    Bitmap picture(width, height);
    unsigned seed = 1;
    for (int y = 0; y < height; ++y) {
        std::uint8_t *p = picture.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28) - 8;
            p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp((x + y) * 255 / (width + height) + noise, 0, 255));
        }
    }
    return picture;
}

// The APP1 segment of a camera that stored its picture turned: an Exif block whose only
// IFD0 entry is the orientation tag (little-endian TIFF).
inline std::vector<std::uint8_t> exifOrientationSegment(std::uint16_t orientation)
{
    return {'E', 'x', 'i', 'f', 0, 0,             // signature
            'I', 'I', 42, 0, 8, 0, 0, 0,          // TIFF header, IFD0 at 8
            1, 0,                                 // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0,         // tag 0x0112, SHORT, one value
            static_cast<std::uint8_t>(orientation), 0, 0, 0,
            0, 0, 0, 0};                          // no next IFD
}

// Writes `picture` as a baseline JPEG with 4:2:0 chroma (libjpeg's default) at `quality`,
// with `app1` as its APP1 segment when it is not empty.
inline void writeJpeg(const Bitmap &picture, const std::string &file, int quality,
                      const std::vector<std::uint8_t> &app1 = {})
{
    FILE *out = std::fopen(file.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + file);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (!app1.empty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1.data(), static_cast<unsigned int>(app1.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

// Writes `picture` as an 8-bit RGB PNG, not interlaced, at zlib's default level.
inline void writePng(const Bitmap &picture, const std::string &file)
{
    FILE *out = std::fopen(file.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        throw std::runtime_error("cannot write " + file);
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(picture.row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

} // namespace tolvan::bench
