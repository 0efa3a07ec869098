#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/picture_decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tolvan {

class PictureByteSource;

// One PNG picture of any colour type and bit depth decoded with libpng into 8-bit blue-green-red:
// 16-bit samples scaled to 8 bits, transparent pixels (alpha channel or tRNS) composited over
// `background` as (c * a + bg * (255 - a) + 127) / 255, no gamma correction. A picture that is
// not interlaced can be read a row at a time, so that it never needs to exist whole. `name` is
// used in the messages; every failure throws PictureError. The bytes must outlive the stream.
class PngRowStream {
public:
    // Reads the header and checks the size.
    PngRowStream(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name);
    // The same, read from `file` a piece at a time as the rows are decoded; it must outlive the
    // stream.
    PngRowStream(PictureByteSource &file, Rgb background, const std::string &name);
    ~PngRowStream();
    PngRowStream(const PngRowStream &) = delete;
    PngRowStream &operator=(const PngRowStream &) = delete;

    int width() const;
    int height() const;
    // Interlaced pictures fill their rows over seven passes: only decodeWhole() reads them.
    bool interlaced() const;

    // The next row, top down, into `bgr` (width() * 3 bytes). Not for interlaced pictures.
    void readRow(std::uint8_t *bgr);
    // The whole picture; nothing may have been read before.
    Bitmap decodeWhole();

private:
    struct State;
    void open(PictureByteSource &bytes, Rgb background);
    [[noreturn]] void fail() const;

    std::unique_ptr<State> state_;
    std::string name_;
};

} // namespace tolvan
