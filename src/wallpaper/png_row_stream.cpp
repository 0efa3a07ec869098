#include "wallpaper/png_row_stream.h"

#include "wallpaper/picture_byte_source.h"
#include "wallpaper/picture_failure.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

namespace tolvan {

namespace {

// libpng reports errors by jumping to the setjmp of the stage that called it. The stage
// functions hold only trivially destructible locals, so the jump skips no destructor.
struct PngSource {
    PictureByteSource *bytes = nullptr;
    std::span<const std::uint8_t> piece; // what is left of the piece handed out last
    bool truncated = false;
};

void readBytes(png_structp png, png_bytep out, std::size_t count)
{
    auto *source = static_cast<PngSource *>(png_get_io_ptr(png));
    while (count > 0) {
        if (source->piece.empty()) {
            source->piece = source->bytes->next();
            if (source->piece.empty()) {
                source->truncated = true;
                png_error(png, "truncated");
            }
        }
        const std::size_t taken = std::min(count, source->piece.size());
        std::memcpy(out, source->piece.data(), taken);
        source->piece = source->piece.subspan(taken);
        out += taken;
        count -= taken;
    }
}

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool readInfo(png_structp png, png_infop info, PngSource &source)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readBytes);
    // Sizes are checked by us, with our own message, before anything is allocated.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // A chunk's declared length is never taken as a size to allocate beyond a few megabytes:
    // a small hostile file could otherwise ask for gigabytes before its data runs out.
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    // Not every chunk handler honours that cap (text chunks take their declared length), so the
    // chunks of any length that the picture does not need are skipped unread, never kept.
    static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, static_cast<int>(sizeof unused / 5));
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // The fuzz build: changed chunks keep their old checksums; read them all the same.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    return true;
}

// Asks libpng for 8-bit blue-green-red rows, with a fourth alpha byte when the picture has
// transparency. Returns the number of passes, or 0 on failure.
int configure(png_structp png, png_infop info, bool &hasAlpha)
{
    if (setjmp(png_jmpbuf(png)))
        return 0;
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4))
        return 0;
    hasAlpha = channels == 4;
    return passes;
}

bool readRows(png_structp png, png_bytep *rows, int count, int passes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < count; ++y)
            png_read_row(png, rows[y], nullptr);
    return true;
}

bool readOneRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

std::uint8_t blend(unsigned colour, unsigned alpha, unsigned background)
{
    return static_cast<std::uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

void compositeRow(const std::uint8_t *bgra, std::uint8_t *bgr, int width, Rgb background)
{
    for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        const unsigned alpha = bgra[3];
        bgr[0] = blend(bgra[0], alpha, background.blue);
        bgr[1] = blend(bgra[1], alpha, background.green);
        bgr[2] = blend(bgra[2], alpha, background.red);
    }
}

} // namespace

struct PngRowStream::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::optional<PictureByteSource> memory; // the bytes, when they are in memory
    PngSource source{};
    Rgb background;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool hasAlpha = false;
    int passes = 0;
    std::unique_ptr<std::uint8_t[]> alphaRow; // one row with alpha, before it is composited

    ~State() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

PngRowStream::PngRowStream(const std::uint8_t *data, std::size_t size, Rgb background, const std::string &name)
    : state_(std::make_unique<State>()), name_(name)
{
    state_->memory.emplace(data, size);
    open(*state_->memory, background);
}

PngRowStream::PngRowStream(PictureByteSource &file, Rgb background, const std::string &name)
    : state_(std::make_unique<State>()), name_(name)
{
    open(file, background);
}

void PngRowStream::open(PictureByteSource &bytes, Rgb background)
{
    const std::string &name = name_;
    State &s = *state_;
    s.background = background;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (s.png)
        s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info)
        throwInvalidPicture(name, Text::Afbeeldingen_PngGeheugen);

    // A sound header's size is checked before libpng sees it, so that a zero size gets its
    // own message rather than libpng's refusal.
    const std::span<const std::uint8_t> head = bytes.head(33);
    if (head.size() >= 33 && std::memcmp(head.data() + 12, "IHDR", 4) == 0
        && crc32(0, head.data() + 12, 17) == png_get_uint_32(head.data() + 29))
        checkPictureSize(name, png_get_uint_32(head.data() + 16), png_get_uint_32(head.data() + 20));

    s.source.bytes = &bytes;
    if (!readInfo(s.png, s.info, s.source))
        fail();
    s.width = png_get_image_width(s.png, s.info);
    s.height = png_get_image_height(s.png, s.info);
    checkPictureSize(name, s.width, s.height);

    s.passes = configure(s.png, s.info, s.hasAlpha);
    if (s.passes == 0)
        fail();
}

PngRowStream::~PngRowStream() = default;

int PngRowStream::width() const { return static_cast<int>(state_->width); }

int PngRowStream::height() const { return static_cast<int>(state_->height); }

bool PngRowStream::interlaced() const { return state_->passes > 1; }

void PngRowStream::readRow(std::uint8_t *bgr)
{
    State &s = *state_;
    if (!s.hasAlpha) {
        if (!readOneRow(s.png, bgr))
            fail();
        return;
    }
    if (!s.alphaRow)
        s.alphaRow = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(s.width) * 4);
    if (!readOneRow(s.png, s.alphaRow.get()))
        fail();
    compositeRow(s.alphaRow.get(), bgr, width(), s.background);
}

Bitmap PngRowStream::decodeWhole()
{
    State &s = *state_;
    // Interlaced with alpha, the picture is kept a second time (4 bytes a pixel) until the
    // last pass: both copies count against the limit, checked before either is taken.
    if (s.hasAlpha && s.passes > 1 && s.width * s.height * (3 + 4) > kMaxPictureBytes)
        throwPictureTooLarge(name_, s.width, s.height);

    Bitmap out = Bitmap::forOverwrite(width(), height());
    const auto w = static_cast<std::size_t>(s.width);
    const auto h = static_cast<std::size_t>(s.height);
    if (s.passes == 1) {
        for (int y = 0; y < out.height(); ++y)
            readRow(out.row(y));
    } else if (!s.hasAlpha) {
        auto rows = std::make_unique<png_bytep[]>(h);
        for (std::size_t y = 0; y < h; ++y)
            rows[y] = out.row(static_cast<int>(y));
        if (!readRows(s.png, rows.get(), out.height(), s.passes))
            fail();
    } else {
        // Interlaced passes fill the rows bit by bit, so the whole picture with its alpha
        // has to be kept until the last pass.
        auto pixels = std::make_unique<std::uint8_t[]>(w * h * 4);
        auto rows = std::make_unique<png_bytep[]>(h);
        for (std::size_t y = 0; y < h; ++y)
            rows[y] = pixels.get() + y * w * 4;
        if (!readRows(s.png, rows.get(), out.height(), s.passes))
            fail();
        for (std::size_t y = 0; y < h; ++y)
            compositeRow(rows[y], out.row(static_cast<int>(y)), out.width(), s.background);
    }
    return out;
}

void PngRowStream::fail() const
{
    throwInvalidPicture(name_, state_->source.truncated ? Text::Afbeeldingen_PngOnvolledig
                                                        : Text::Afbeeldingen_PngBeschadigd);
}

} // namespace tolvan
