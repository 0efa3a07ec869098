// The whole wallpaper change in one process, stage by stage, beside the decode alone of the
// same 6000 x 4000 JPEG (4:2:0, quality 90) onto one 3840 x 2160 monitor, "Overlappend".
// With $DISPLAY set the canvas also goes to that X server's root window.
// Prints the change / decode ratio, the median time of every stage and the peak memory.

#include "bench_pictures.h"
#include "platform/x11_root_backend.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/composition.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/smooth_resize.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kFolder = "/tmp/tolvan-change-bench-" + std::to_string(::getpid());

struct BenchFolder {
    BenchFolder() { std::filesystem::create_directories(kFolder); }
    ~BenchFolder() { std::filesystem::remove_all(kFolder); }
} benchFolder;

const std::string &cameraJpeg()
{
    static const std::string path = [] {
        const std::string file = kFolder + "/camera.jpg";
        tolvan::bench::writeJpeg(tolvan::bench::gradient(6000, 4000), file, 90);
        return file;
    }();
    return path;
}

// Resident memory in kB from /proc/self/status: "VmRSS" now, "VmHWM" the peak.
long statusKb(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::atol(line.c_str() + key.size() + 1);
    }
    return 0;
}

// Starts a new peak: the kernel sets VmHWM back to the current resident size.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Every run of every stage, in milliseconds.
std::map<std::string, std::vector<double>> samples;
long idleKb = 0;
long peakKb = 0;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class StageTimer {
public:
    double lap(const char *stage)
    {
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        samples[stage].push_back(ms);
        last_ = now;
        return ms;
    }

private:
    Clock::time_point last_ = Clock::now();
};

void BM_DecodeAlone(benchmark::State &state)
{
    const std::string &path = cameraJpeg();
    for (auto _ : state) {
        StageTimer timer;
        tolvan::Bitmap picture = tolvan::decodePictureFile(path);
        benchmark::DoNotOptimize(picture.data());
        timer.lap("decode alone");
    }
}

void BM_Change(benchmark::State &state)
{
    const std::string &path = cameraJpeg();
    const std::string wallpaper = kFolder + "/Tolvan.bmp";
    const char *display = std::getenv("DISPLAY");
    tolvan::X11RootBackend root(display ? display : "");
    tolvan::CompositionInput input;
    input.monitors = {{3840, 2160}};
    input.placement = tolvan::Placement::Overlappend;
    tolvan::CompositionBuffers buffers;
    const tolvan::PictureLoader noSecond = [](const std::string &) { return std::nullopt; };

    idleKb = statusKb("VmRSS");
    resetPeak();
    for (auto _ : state) {
        StageTimer timer;
        double total = 0;
        const tolvan::Bitmap picture = tolvan::decodePictureFile(path);
        total += timer.lap("decode");
        tolvan::Bitmap thumbnail = tolvan::Bitmap::forOverwrite(128, 85);
        tolvan::SmoothResize(picture, thumbnail);
        total += timer.lap("thumbnail");
        tolvan::composeWallpaperInto(buffers, input, picture, noSecond);
        total += timer.lap("composition");
        tolvan::writeBitmapFile(buffers.canvas, wallpaper, tolvan::BitmapFlush::Later);
        total += timer.lap("Tolvan.bmp");
        if (display && !root.applyPixels(buffers.canvas.data(), buffers.canvas.width(), buffers.canvas.height()))
            state.SkipWithError("the X server refused the wallpaper");
        total += timer.lap("desktop");
        samples["change"].push_back(total);
        tolvan::flushBitmapFile(wallpaper);
        timer.lap("flush (after the change)");
    }
    peakKb = statusKb("VmHWM");
}

} // namespace

BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Change)->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double decode = median(samples["decode alone"]);
    const double change = median(samples["change"]);
    std::printf("\nMedians (ms):\n");
    for (const char *stage : {"decode alone", "decode", "thumbnail", "composition", "Tolvan.bmp", "desktop",
                              "change", "flush (after the change)"})
        std::printf("  %-26s %8.1f\n", stage, median(samples[stage]));
    std::printf("change / decode alone: %.2fx (goal: at most 1.3x)\n", decode > 0 ? change / decode : 0.0);
    std::printf("memory: idle %.1f MB, peak during changes %.1f MB, canvas %.1f MB, peak - idle - canvas %.1f MB"
                " (goal: at most 32 MB)\n",
                idleKb / 1024.0, peakKb / 1024.0, 3840.0 * 2160 * 3 / 1048576,
                (peakKb - idleKb) / 1024.0 - 3840.0 * 2160 * 3 / 1048576);
    if (!std::getenv("DISPLAY"))
        std::printf("(no $DISPLAY: the desktop stage was skipped)\n");
    return 0;
}
