// The whole wallpaper change in one process, stage by stage, beside the decode alone of the
// same 6000 x 4000 JPEG (4:2:0, quality 90) onto one 3840 x 2160 monitor, "Overlappend".
// The change is made twice: from the whole decoded picture, and streamed (the JPEG read row
// by row straight onto the canvas and into the thumbnail), as the program makes it; then once
// more for the same photo stored quarter-turned (orientation tag 6), which is decoded whole.
// With $DISPLAY set the canvas also goes to that X server's root window, uploaded while
// "Tolvan.bmp" is written.
// Prints the change / decode ratios, the median time of every stage and the peak memory.

#include "bench_pictures.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "platform/x11/x11_root_backend.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/composition.h"
#include "wallpaper/change_picture.h"
#include "wallpaper/picture_decoder.h"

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

// The same picture as a camera stores a portrait photo: the rows of 6000 x 4000 with the
// orientation tag 6 (turned a quarter clockwise to be seen), shown as 4000 x 6000.
const std::string &quarterTurnedJpeg()
{
    static const std::string path = [] {
        const std::string file = kFolder + "/portrait.jpg";
        tolvan::bench::writeJpeg(tolvan::bench::gradient(6000, 4000), file, 90,
                                 tolvan::bench::exifOrientationSegment(6));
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
// Resident memory before and at the peak of each kind of change, in kB.
struct Memory {
    long idleKb = 0;
    long peakKb = 0;
};
std::map<std::string, Memory> memory;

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

// The stages after the composition, as the program makes them: the file written while the
// root window's copy goes to the X server, the desktop shown once both are done, then the
// flush. "Tolvan.bmp" times the write alone, which overlaps the upload.
class Publisher {
public:
    Publisher()
        : setter_(kFolder + "/",
                  std::getenv("DISPLAY") ? std::make_unique<tolvan::X11RootBackend>(std::getenv("DISPLAY")) : nullptr,
                  nullptr)
    {
    }

    void publish(benchmark::State &state, const tolvan::Bitmap &canvas, StageTimer &timer, double &total)
    {
        setter_.SetWallpaperExt(wallpaper_, 0, 0, 0, {canvas.data(), canvas.width(), canvas.height()}, [&] {
            const auto start = Clock::now();
            tolvan::writeBitmapFile(canvas, wallpaper_, tolvan::BitmapFlush::Later);
            samples["Tolvan.bmp (during the upload)"].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        });
        if (std::getenv("DISPLAY") && !setter_.lastApplied()->rootWindowApplied)
            state.SkipWithError("the X server refused the wallpaper");
        total += timer.lap("Tolvan.bmp + desktop");
    }
    void flush() { tolvan::flushBitmapFile(wallpaper_); }

private:
    tolvan::WallpaperSetter setter_;
    const std::string wallpaper_ = kFolder + "/Tolvan.bmp";
};

// Changes to the camera picture: `compose` makes the canvas (and the thumbnail), timing its
// own stages; then the file, the desktop and the flush. `kind` names the change's figures.
template <typename Compose>
void runChanges(benchmark::State &state, const std::string &kind, Compose compose)
{
    Publisher publisher;
    tolvan::CompositionInput input;
    input.monitors = {{3840, 2160}};
    input.placement = tolvan::Placement::Overlappend;
    tolvan::CompositionBuffers buffers;

    Memory &used = memory[kind];
    used.idleKb = statusKb("VmRSS");
    resetPeak();
    for (auto _ : state) {
        StageTimer timer;
        double total = 0;
        compose(input, buffers, timer, total);
        publisher.publish(state, buffers.canvas, timer, total);
        samples["change, " + kind].push_back(total);
        publisher.flush();
        timer.lap("flush (after the change)");
    }
    used.peakKb = statusKb("VmHWM");
}

const tolvan::PictureLoader noSecond = [](const std::string &) { return std::nullopt; };

// The change as it was: the whole picture decoded, then the thumbnail and the composition.
void BM_WholePictureChange(benchmark::State &state)
{
    runChanges(state, "whole picture", [](const tolvan::CompositionInput &input, tolvan::CompositionBuffers &buffers,
                                          StageTimer &timer, double &total) {
        const tolvan::Bitmap picture = tolvan::decodePictureFile(cameraJpeg());
        total += timer.lap("decode");
        const tolvan::Bitmap thumbnail = tolvan::makeThumbnail(picture);
        benchmark::DoNotOptimize(thumbnail.data());
        total += timer.lap("thumbnail");
        tolvan::composeWallpaperInto(buffers, input, picture, noSecond);
        total += timer.lap("composition");
    });
}

// The change as the program makes it: the JPEG read row by row straight onto the canvas and
// into the thumbnail.
void BM_StreamedChange(benchmark::State &state)
{
    runChanges(state, "streamed", [&](const tolvan::CompositionInput &input, tolvan::CompositionBuffers &buffers,
                                      StageTimer &timer, double &total) {
        const tolvan::ChangePicture picture = tolvan::readChangePicture(cameraJpeg(), buffers, input, noSecond);
        if (!picture.composed)
            state.SkipWithError("the picture did not stream");
        total += timer.lap("streamed decode + thumbnail + composition");
    });
}

// A quarter-turned photo, as the program changes to it: it cannot stream, so it is decoded
// whole and turned upright, then thumbnailed and composed.
void BM_QuarterTurnedChange(benchmark::State &state)
{
    runChanges(state, "quarter-turned", [&](const tolvan::CompositionInput &input, tolvan::CompositionBuffers &buffers,
                                            StageTimer &timer, double &total) {
        tolvan::ChangePicture picture = tolvan::readChangePicture(quarterTurnedJpeg(), buffers, input, noSecond);
        if (picture.composed || !picture.picture || picture.picture->width() != 4000)
            state.SkipWithError("the quarter-turned picture was not decoded whole and upright");
        total += timer.lap("decode + turn + thumbnail (quarter-turned)");
        tolvan::composeWallpaperInto(buffers, input, *picture.picture, noSecond);
        total += timer.lap("composition (quarter-turned)");
    });
}

} // namespace

BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_WholePictureChange)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StreamedChange)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_QuarterTurnedChange)->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double decode = median(samples["decode alone"]);
    std::printf("\nMedians (ms):\n");
    for (const char *stage : {"decode alone", "decode", "thumbnail", "composition",
                              "streamed decode + thumbnail + composition", "decode + turn + thumbnail (quarter-turned)",
                              "composition (quarter-turned)", "Tolvan.bmp (during the upload)", "Tolvan.bmp + desktop", "change, whole picture",
                              "change, streamed", "change, quarter-turned", "flush (after the change)"})
        std::printf("  %-42s %8.1f\n", stage, median(samples[stage]));
    const double canvasMb = 3840.0 * 2160 * 3 / 1048576;
    for (const char *kind : {"whole picture", "streamed", "quarter-turned"}) {
        const double change = median(samples[std::string("change, ") + kind]);
        const Memory &used = memory[kind];
        std::printf("%s: change / decode alone %.2fx (goal: at most 1.3x); memory: idle %.1f MB, peak %.1f MB,"
                    " canvas %.1f MB, peak - idle - canvas %.1f MB (goal: at most 32 MB)\n",
                    kind, decode > 0 ? change / decode : 0.0, used.idleKb / 1024.0, used.peakKb / 1024.0, canvasMb,
                    (used.peakKb - used.idleKb) / 1024.0 - canvasMb);
    }
    if (!std::getenv("DISPLAY"))
        std::printf("(no $DISPLAY: the desktop stage was skipped)\n");
    return 0;
}
