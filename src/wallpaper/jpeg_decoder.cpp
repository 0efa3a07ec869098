#include "wallpaper/jpeg_decoder.h"

#include "wallpaper/exif_orientation.h"
#include "wallpaper/picture_failure.h"
#include "wallpaper/upright_rows.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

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

// Destroys the decompressor however the decode ends.
struct DecompressGuard {
    jpeg_decompress_struct *cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

bool readHeader(jpeg_decompress_struct &cinfo, JpegErrors &errors, const std::uint8_t *data, std::size_t size)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    return true;
}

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

// Decodes the stored rows in batches into `out`, which turns them upright.
bool readPixels(jpeg_decompress_struct &cinfo, JpegErrors &errors, UprightRows &out)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height) {
        errors.code = JERR_IMAGE_TOO_BIG;
        return false;
    }
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk)
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * 4, 1);
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    JSAMPROW rows[UprightRows::kBatchRows];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(cinfo.output_height - first, UprightRows::kBatchRows);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = out.storedRow(static_cast<int>(first + i));
        while (cinfo.output_scanline < first + count) {
            const JDIMENSION done = cinfo.output_scanline - first;
            if (cmyk) {
                jpeg_read_scanlines(&cinfo, cmykRow, 1);
                cmykRowToBgr(cmykRow[0], rows[done], cinfo.output_width, inverted);
            } else {
                jpeg_read_scanlines(&cinfo, rows + done, count - done);
            }
        }
        out.finishRows(static_cast<int>(first), static_cast<int>(count));
    }
    // Every row is decoded; what follows the last scan (the end marker) does not matter.
    return true;
}

} // namespace

bool looksLikeJpeg(const std::uint8_t *data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Bitmap decodeJpeg(const std::uint8_t *data, std::size_t size, const std::string &name)
{
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onError;
    errors.pub.emit_message = onMessage;
    errors.pub.output_message = onOutput;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    DecompressGuard guard{&cinfo};

    auto fail = [&]() {
        if (errors.code == JERR_INPUT_EOF || errors.code == JWRN_JPEG_EOF)
            throwInvalidPicture(name, "het JPEG-bestand is onvolledig");
        if (errors.code == JERR_EMPTY_IMAGE)
            throwInvalidPicture(name, "de breedte of hoogte is 0");
        if (errors.code == JERR_OUT_OF_MEMORY)
            throwInvalidPicture(name, "onvoldoende geheugen om de JPEG-afbeelding te lezen");
        if (errors.code == -1)
            throwInvalidPicture(name, "de JPEG-afbeelding heeft te veel scans");
        throwInvalidPicture(name, "de JPEG-gegevens zijn beschadigd");
    };

    if (!readHeader(cinfo, errors, data, size))
        fail();
    cinfo.progress = &progress;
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
        throwInvalidPicture(name, "de kleurruimte van de JPEG-afbeelding wordt niet ondersteund");
    }

    UprightRows out(orientationOf(cinfo), static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    if (!readPixels(cinfo, errors, out))
        fail();
    return out.takePicture();
}

} // namespace tolvan
