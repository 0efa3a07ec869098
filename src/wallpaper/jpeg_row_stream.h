#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tolvan {

class PictureByteSource;

// One JPEG picture (grey, YCbCr, RGB, CMYK or YCCK, baseline or progressive) decoded with
// libjpeg-turbo row by row, top to bottom as stored, in blue-green-red. The caller decides
// where the rows go, so the whole picture need not exist at once. A truncated or damaged
// picture is refused rather than shown half grey. `name` is used in the messages; every
// failure throws PictureError. The bytes must outlive the stream.
class JpegRowStream {
public:
    // Reads the header: the size, the colour space and the EXIF orientation.
    JpegRowStream(const std::uint8_t *data, std::size_t size, const std::string &name);
    // The same, read from `file` a piece at a time as the rows are decoded; it must outlive the
    // stream.
    JpegRowStream(PictureByteSource &file, const std::string &name);
    ~JpegRowStream();
    JpegRowStream(const JpegRowStream &) = delete;
    JpegRowStream &operator=(const JpegRowStream &) = delete;

    // The size as stored, before any turn the orientation asks for.
    int width() const;
    int height() const;
    // The EXIF orientation, 1 to 8; 1 without one.
    int orientation() const;

    // Decodes the next `count` stored rows into rows[0 .. count), width() * 3 bytes each.
    void readRows(std::uint8_t *const *rows, int count);

private:
    struct State;
    // Reads the header, chooses the output colours and reads the orientation.
    void open(PictureByteSource &bytes);
    [[noreturn]] void fail() const;

    std::unique_ptr<State> state_;
    std::string name_;
};

} // namespace tolvan
