#include "wallpaper/jpeg_row_stream.h"

#include "wallpaper/exif_orientation.h"
#include "wallpaper/picture_byte_source.h"
#include "wallpaper/picture_failure.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <span>

#include <jerror.h>
#include <jpeglib.h>

namespace tolvan {

namespace {

// libjpeg reports errors through error_exit, which must not return. We jump back to the
// stage that called into libjpeg; the stage functions below hold only trivially destructible
// locals, so the jump skips no destructor.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code = 0;
};

// A progressive file may declare any number of scans; each one makes libjpeg walk the
// whole coefficient buffer, so a small hostile file could keep us busy for minutes.
constexpr int kMaxScans = 1000;
// Memory libjpeg may take for its own buffers (the coefficients of multi-scan files).
constexpr long kMaxLibraryMemory = 2L * 1024 * 1024 * 1024;

void onError(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    errors->code = cinfo->err->msg_code;
    std::longjmp(errors->jump, 1);
}

// Warnings that mean picture data is missing: libjpeg would fill the rest with grey.
bool losesData(int code)
{
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC;
}

void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && losesData(cinfo->err->msg_code))
        onError(cinfo);
}

void onOutput(j_common_ptr) {}

void onProgress(j_common_ptr cinfo)
{
    auto *dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->progressive_mode && dinfo->input_scan_number > kMaxScans) {
        auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
        errors->code = -1;
        std::longjmp(errors->jump, 1);
    }
}

// libjpeg's source of the bytes of a picture, a piece at a time. Like libjpeg's own memory
// source, at the end of the bytes it warns (which the stream takes as a truncated file) and ends
// the picture with an end marker.
struct PieceSource {
    jpeg_source_mgr pub;
    PictureByteSource *bytes;
};

constexpr JOCTET kEndOfPicture[] = {0xFF, JPEG_EOI};

void startPieces(j_decompress_ptr) {}

boolean nextPiece(j_decompress_ptr cinfo)
{
    auto *source = reinterpret_cast<PieceSource *>(cinfo->src);
    const std::span<const std::uint8_t> piece = source->bytes->next();
    if (piece.empty()) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->pub.next_input_byte = kEndOfPicture;
        source->pub.bytes_in_buffer = sizeof kEndOfPicture;
        return TRUE;
    }
    source->pub.next_input_byte = piece.data();
    source->pub.bytes_in_buffer = piece.size();
    return TRUE;
}

void skipBytes(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr &source = *cinfo->src;
    while (count > static_cast<long>(source.bytes_in_buffer)) {
        count -= static_cast<long>(source.bytes_in_buffer);
        nextPiece(cinfo);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<std::size_t>(count);
    }
}

void endPieces(j_decompress_ptr) {}

// The orientation of the first Exif APP1 segment; 1 without one.
int orientationOf(const jpeg_decompress_struct &cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && isExifSegment(marker->data, marker->data_length))
            return exifOrientation(marker->data, marker->data_length);
    }
    return 1;
}

// Adobe writers store CMYK inverted (255 = no ink); other writers store plain ink values.
void cmykRowToBgr(const JSAMPLE *cmyk, std::uint8_t *bgr, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

} // namespace

struct JpegRowStream::State {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    bool started = false;
    bool cmyk = false;
    bool inverted = false;
    JSAMPARRAY cmykRow = nullptr;
    int orientation = 1;
    std::optional<PictureByteSource> memory; // the bytes, when they are in memory
    PieceSource pieces{};

    State()
    {
        cinfo.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = onError;
        errors.pub.emit_message = onMessage;
        errors.pub.output_message = onOutput;
        progress.progress_monitor = onProgress;
    }
    ~State() { jpeg_destroy_decompress(&cinfo); }

    bool readHeader(PictureByteSource &bytes)
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
        pieces.pub.init_source = startPieces;
        pieces.pub.fill_input_buffer = nextPiece;
        pieces.pub.skip_input_data = skipBytes;
        pieces.pub.resync_to_restart = jpeg_resync_to_restart;
        pieces.pub.term_source = endPieces;
        pieces.bytes = &bytes;
        cinfo.src = &pieces.pub;
        jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&cinfo, TRUE);
        return true;
    }

    bool start()
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_start_decompress(&cinfo);
        if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height) {
            errors.code = JERR_IMAGE_TOO_BIG;
            return false;
        }
        cmyk = cinfo.out_color_space == JCS_CMYK;
        if (cmyk)
            cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 cinfo.output_width * 4, 1);
        inverted = cinfo.saw_Adobe_marker != 0;
        started = true;
        return true;
    }

    bool read(std::uint8_t *const *rows, JDIMENSION count)
    {
        if (setjmp(errors.jump))
            return false;
        const JDIMENSION first = cinfo.output_scanline;
        if (count > cinfo.output_height - first) {
            errors.code = JERR_TOO_LITTLE_DATA;
            return false;
        }
        while (cinfo.output_scanline < first + count) {
            const JDIMENSION done = cinfo.output_scanline - first;
            if (cmyk) {
                jpeg_read_scanlines(&cinfo, cmykRow, 1);
                cmykRowToBgr(cmykRow[0], rows[done], cinfo.output_width, inverted);
            } else {
                jpeg_read_scanlines(&cinfo, const_cast<JSAMPARRAY>(rows + done), count - done);
            }
        }
        // What follows the last scan (the end marker) does not matter once every row is decoded.
        return true;
    }
};

JpegRowStream::JpegRowStream(const std::uint8_t *data, std::size_t size, const std::string &name)
    : state_(std::make_unique<State>()), name_(name)
{
    state_->memory.emplace(data, size);
    open(*state_->memory);
}

JpegRowStream::JpegRowStream(PictureByteSource &file, const std::string &name)
    : state_(std::make_unique<State>()), name_(name)
{
    open(file);
}

void JpegRowStream::open(PictureByteSource &bytes)
{
    if (!state_->readHeader(bytes))
        fail();
    const std::string &name = name_;
    jpeg_decompress_struct &cinfo = state_->cinfo;
    cinfo.progress = &state_->progress;
    checkPictureSize(name, cinfo.image_width, cinfo.image_height);

    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo.out_color_space = JCS_EXT_BGR;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo.out_color_space = JCS_CMYK;
        break;
    default:
        throwInvalidPicture(name, Text::Afbeeldingen_JpegKleurruimte);
    }
    state_->orientation = orientationOf(cinfo);
}

JpegRowStream::~JpegRowStream() = default;

int JpegRowStream::width() const { return static_cast<int>(state_->cinfo.image_width); }

int JpegRowStream::height() const { return static_cast<int>(state_->cinfo.image_height); }

int JpegRowStream::orientation() const { return state_->orientation; }

void JpegRowStream::readRows(std::uint8_t *const *rows, int count)
{
    if (count <= 0)
        return;
    if (!state_->started && !state_->start())
        fail();
    if (!state_->read(rows, static_cast<JDIMENSION>(count)))
        fail();
}

void JpegRowStream::fail() const
{
    const int code = state_->errors.code;
    if (code == JERR_INPUT_EOF || code == JWRN_JPEG_EOF)
        throwInvalidPicture(name_, Text::Afbeeldingen_JpegOnvolledig);
    if (code == JERR_EMPTY_IMAGE)
        throwInvalidPicture(name_, Text::Afbeeldingen_BreedteOfHoogteNul);
    if (code == JERR_OUT_OF_MEMORY)
        throwInvalidPicture(name_, Text::Afbeeldingen_JpegGeheugen);
    if (code == -1)
        throwInvalidPicture(name_, Text::Afbeeldingen_JpegTeVeelScans);
    throwInvalidPicture(name_, Text::Afbeeldingen_JpegBeschadigd);
}

} // namespace tolvan
