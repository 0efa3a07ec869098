// Speed of the picture codecs on wallpaper-sized pictures: decoding a 24-megapixel JPEG
// and writing the desktop bitmap.

#include "bench_pictures.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/picture_decoder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Times the picture codecs on wallpaper-sized pictures made by the shared gradient helper:
// decoding a 6000 x 4000 JPEG and a 4096 x 2048 bitmap, encoding a 3840 x 2160 canvas to bitmap
// bytes, and writing the bitmap file whole. Every file goes into one folder named after the
// process id. The static BenchFolder makes that folder when the program loads and removes it at
// exit. bigJpeg writes its picture on first use, and later runs reuse it.
const std::string kFolder = "/tmp/tolvan-codecs-bench-" + std::to_string(::getpid());

// Defined after kFolder in the same file, so its constructor sees the name already built.
struct BenchFolder {
    BenchFolder() { std::filesystem::create_directories(kFolder); }
    ~BenchFolder() { std::filesystem::remove_all(kFolder); }
} benchFolder;

// Writes the 6000 x 4000 JPEG (quality 90) once and returns its path.
const std::string &bigJpeg()
{
    // A function-local static: the JPEG is written on the first call only, and every later call
    // returns the same path.
    static const std::string path = [] {
        const std::string file = kFolder + "/6000x4000.jpg";
        tolvan::bench::writeJpeg(tolvan::bench::gradient(6000, 4000), file, 90);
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
    // Counts pixels, not bytes: 24,000,000 per decode.
    state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}
BENCHMARK(BM_DecodeJpeg6000x4000)->Unit(benchmark::kMillisecond);

void BM_EncodeBitmap3840x2160(benchmark::State &state)
{
    const tolvan::Bitmap canvas = tolvan::bench::gradient(3840, 2160);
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
    // range(0) is the width and range(1) the height, taken from the Args pairs below.
    const tolvan::Bitmap canvas = tolvan::bench::gradient(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = kFolder + "/Tolvan.bmp";
    for (auto _ : state)
        tolvan::writeBitmapFile(canvas, path);
    // Read after the loop, so it reports the size of the last write to the one path that every
    // iteration overwrites.
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(canvas.byteSize()));
}
BENCHMARK(BM_WriteBitmapFile)->Args({3840, 2160})->Args({4096, 2048})->Unit(benchmark::kMillisecond);

void BM_DecodeBitmapFile4096x2048(benchmark::State &state)
{
    const std::string path = kFolder + "/read-back.bmp";
    tolvan::writeBitmapFile(tolvan::bench::gradient(4096, 2048), path);
    for (auto _ : state) {
        tolvan::Bitmap picture = tolvan::decodePictureFile(path);
        benchmark::DoNotOptimize(picture.data());
    }
    // Counts three bytes per pixel, 25,165,824 per decode, whatever the file's own size.
    state.SetBytesProcessed(state.iterations() * 4096 * 2048 * 3);
}
BENCHMARK(BM_DecodeBitmapFile4096x2048)->Unit(benchmark::kMillisecond);

} // namespace
