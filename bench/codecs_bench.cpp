// Speed of the picture codecs on wallpaper-sized pictures: decoding a 24-megapixel JPEG
// and writing the desktop bitmap.

#include "wallpaper/bmp_codec.h"
#include "wallpaper/picture_decoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <jpeglib.h>
#include <unistd.h>

namespace {

const std::string kFolder = "/tmp/tolvan-codecs-bench-" + std::to_string(::getpid());

struct BenchFolder {
    BenchFolder() { std::filesystem::create_directories(kFolder); }
    ~BenchFolder() { std::filesystem::remove_all(kFolder); }
} benchFolder;

// A smooth gradient with noise, so the entropy data is of photographic size.
tolvan::Bitmap gradient(int width, int height)
{
    tolvan::Bitmap picture(width, height);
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

// Writes the 6000 x 4000 JPEG (quality 90) once and returns its path.
const std::string &bigJpeg()
{
    static const std::string path = [] {
        const std::string file = kFolder + "/6000x4000.jpg";
        const tolvan::Bitmap picture = gradient(6000, 4000);
        FILE *out = std::fopen(file.c_str(), "wb");
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, out);
        cinfo.image_width = 6000;
        cinfo.image_height = 4000;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(picture.row(static_cast<int>(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(out);
        return file;
    }();
    return path;
}

void BM_DecodeJpeg6000x4000(benchmark::State &state)
{
    const std::string &path = bigJpeg();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    for (auto _ : state) {
        tolvan::Bitmap picture = tolvan::decodePictureFile(path);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}
BENCHMARK(BM_DecodeJpeg6000x4000)->Unit(benchmark::kMillisecond);

void BM_EncodeBitmap3840x2160(benchmark::State &state)
{
    const tolvan::Bitmap canvas = gradient(3840, 2160);
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = tolvan::encodeBitmap(canvas);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(canvas.byteSize()));
}
BENCHMARK(BM_EncodeBitmap3840x2160)->Unit(benchmark::kMillisecond);

// The whole all-or-nothing write: temporary file, flush to disk, rename.
void BM_WriteBitmapFile(benchmark::State &state)
{
    const tolvan::Bitmap canvas = gradient(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = kFolder + "/Tolvan.bmp";
    for (auto _ : state)
        tolvan::writeBitmapFile(canvas, path);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(canvas.byteSize()));
}
BENCHMARK(BM_WriteBitmapFile)->Args({3840, 2160})->Args({4096, 2048})->Unit(benchmark::kMillisecond);

void BM_DecodeBitmapFile4096x2048(benchmark::State &state)
{
    const std::string path = kFolder + "/read-back.bmp";
    tolvan::writeBitmapFile(gradient(4096, 2048), path);
    for (auto _ : state) {
        tolvan::Bitmap picture = tolvan::decodePictureFile(path);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetBytesProcessed(state.iterations() * 4096 * 2048 * 3);
}
BENCHMARK(BM_DecodeBitmapFile4096x2048)->Unit(benchmark::kMillisecond);

} // namespace
