// The whole wallpaper change in one process, onto one 3840 x 2160 monitor, "Overlappend",
// for every way a picture reaches the canvas, side by side: each round makes one change of
// every kind in turn, so that the load of a shared machine falls on all of them alike.
//
//   upright            6000 x 4000 JPEG (4:2:0, quality 90), streamed onto the canvas
//   quarter-turned     the same rows stored with orientation tag 6 (shown 4000 x 6000), streamed
//   half-turned        the same rows with orientation tag 3, streamed
//   turned, whole      the quarter-turned photo as it was made before: decoded whole and turned,
//                      thumbnailed, composed
//   after give-back    the upright change with the kept canvas given back first (the first
//                      change after a minute in the tray)
//   PNG                5000 x 3500 RGB PNG, not interlaced, streamed
// beside the decode alone of the JPEG and of the PNG, and the preview (Thumb) alone of the
// upright and of the quarter-turned photo. With $DISPLAY set every change also goes to that X
// server's root window, uploaded while "Tolvan.bmp" is written, into a pixmap the server readied
// while the picture was read. A change is timed until the desktop shows it, as a user waits;
// the wait for the disk that follows is not timed.
// Prints the median, lowest and highest time of every kind, the ratios the goals name, and the
// peak memory of each kind above the resident size before it.
//
//   CHANGE_ROUNDS (default 6): rounds of all kinds.

#include "bench_pictures.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "platform/x11/x11_root_backend.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/change_picture.h"
#include "wallpaper/composition.h"
#include "wallpaper/picture_decoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kFolder = "/tmp/tolvan-change-bench-" + std::to_string(::getpid());

struct BenchFolder {
    BenchFolder() { std::filesystem::create_directories(kFolder); }
    ~BenchFolder() { std::filesystem::remove_all(kFolder); }
} benchFolder;

// The camera's rows of 6000 x 4000, with the orientation tag `orientation` (none for 1).
std::string cameraJpeg(int orientation)
{
    const std::string file = kFolder + "/camera-" + std::to_string(orientation) + ".jpg";
    if (!std::filesystem::exists(file)) {
        static const tolvan::Bitmap rows = tolvan::bench::gradient(6000, 4000);
        tolvan::bench::writeJpeg(rows, file, 90,
                                 orientation == 1 ? std::vector<std::uint8_t>{}
                                                  : tolvan::bench::exifOrientationSegment(std::uint16_t(orientation)));
    }
    return file;
}

std::string largePng()
{
    const std::string file = kFolder + "/large.png";
    if (!std::filesystem::exists(file))
        tolvan::bench::writePng(tolvan::bench::gradient(5000, 3500), file);
    return file;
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

struct Figures {
    std::vector<double> ms;
    long beforeKb = 0;    // resident before the worst change
    long peakAboveKb = 0; // the highest peak above the resident size before the change
};
std::map<std::string, Figures> figures;

// Writes the canvas as the program does: the file while the root window's copy goes to the
// X server, the desktop once both are done, then the flush.
class Publisher {
public:
    Publisher()
        : setter_(kFolder + "/",
                  std::getenv("DISPLAY") ? std::make_unique<tolvan::X11RootBackend>(std::getenv("DISPLAY")) : nullptr,
                  nullptr)
    {
    }

    // As the program does when the change starts: the X server readies the root window's
    // pixmap while the picture is read.
    void getReady(int width, int height) { setter_.getReady(width, height, {}); }

    bool publish(const tolvan::Bitmap &canvas)
    {
        setter_.SetWallpaperExt(wallpaper_, 0, 0, 0, {canvas.data(), canvas.width(), canvas.height()},
                                [&] { tolvan::writeBitmapFile(canvas, wallpaper_, tolvan::BitmapFlush::Later); });
        return !std::getenv("DISPLAY") || setter_.lastApplied()->rootWindowApplied;
    }

    // The wait for the disk, which comes after the desktop shows the picture.
    void flush() { tolvan::flushBitmapFile(wallpaper_); }

private:
    tolvan::WallpaperSetter setter_;
    const std::string wallpaper_ = kFolder + "/Tolvan.bmp";
};

const tolvan::PictureLoader noSecond = [](const std::string &) { return std::nullopt; };

void measure(const std::string &kind, const std::function<void()> &work)
{
    const long before = statusKb("VmRSS");
    resetPeak();
    const auto start = Clock::now();
    work();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long above = statusKb("VmHWM") - before;
    Figures &f = figures[kind];
    f.ms.push_back(ms);
    if (above >= f.peakAboveKb) {
        f.peakAboveKb = above;
        f.beforeKb = before;
    }
}

void BM_EveryKindOfChangeInTurn(benchmark::State &state)
{
    Publisher publisher;
    tolvan::CompositionInput input;
    input.monitors = {{3840, 2160}};
    input.placement = tolvan::Placement::Overlappend;
    tolvan::CompositionBuffers buffers;
    const std::string upright = cameraJpeg(1);
    const std::string quarter = cameraJpeg(6);
    const std::string half = cameraJpeg(3);
    const std::string png = largePng();

    const auto streamedChange = [&](const std::string &path) {
        publisher.getReady(3840, 2160);
        const tolvan::ChangePicture picture = tolvan::readChangePicture(path, buffers, input, noSecond);
        if (!picture.composed)
            state.SkipWithError(("did not stream: " + path).c_str());
        benchmark::DoNotOptimize(picture.thumbnail.data());
        if (!publisher.publish(buffers.canvas))
            state.SkipWithError("the X server refused the wallpaper");
    };
    // Timed up to the moment the desktop shows the picture; the disk's wait follows untimed.
    const auto change = [&](const std::string &kind, const std::string &path) {
        measure(kind, [&] { streamedChange(path); });
        publisher.flush();
    };
    // The canvas once, so that every change but the one after the give-back finds it kept.
    streamedChange(upright);
    publisher.flush();

    for (auto _ : state) {
        measure("decode alone (JPEG)", [&] { benchmark::DoNotOptimize(tolvan::decodePictureFile(upright).data()); });
        change("upright", upright);
        change("quarter-turned (tag 6)", quarter);
        change("half-turned (tag 3)", half);
        measure("quarter-turned, whole (as before)", [&] {
            publisher.getReady(3840, 2160);
            const tolvan::Bitmap picture = tolvan::decodePictureFile(quarter);
            benchmark::DoNotOptimize(tolvan::makeThumbnail(picture).data());
            tolvan::composeWallpaperInto(buffers, input, picture, noSecond);
            publisher.publish(buffers.canvas);
        });
        publisher.flush();
        measure("preview alone (upright)", [&] { benchmark::DoNotOptimize(tolvan::readThumbnail(upright).data()); });
        measure("preview alone (quarter-turned)",
                [&] { benchmark::DoNotOptimize(tolvan::readThumbnail(quarter).data()); });
        measure("decode alone (PNG)", [&] { benchmark::DoNotOptimize(tolvan::decodePictureFile(png).data()); });
        change("PNG", png);
        change("upright, warm", upright);
        // As after a minute in the tray: the canvas given back, the next change takes it anew.
        buffers = tolvan::CompositionBuffers{};
        malloc_trim(0);
        change("upright, after give-back", upright);
    }
}

} // namespace

BENCHMARK(BM_EveryKindOfChangeInTurn)->Unit(benchmark::kMillisecond)->Iterations([] {
    const char *rounds = std::getenv("CHANGE_ROUNDS");
    return rounds ? std::max(1, std::atoi(rounds)) : 6;
}());

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ratio(const char *a, const char *b)
{
    const double below = median(figures[b].ms);
    return below > 0 ? median(figures[a].ms) / below : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nPer kind: median, lowest - highest (ms); peak above the resident size before it (MB)\n");
    for (const auto &[kind, f] : figures) {
        const auto [low, high] = std::minmax_element(f.ms.begin(), f.ms.end());
        std::printf("  %-36s %7.1f  %7.1f - %7.1f   peak +%6.1f MB (from %.1f MB)\n", kind.c_str(), median(f.ms), *low,
                    *high, f.peakAboveKb / 1024.0, f.beforeKb / 1024.0);
    }
    std::printf("\nRatios of the medians:\n");
    std::printf("  upright / decode alone (JPEG):          %.2fx (goal <= 1.3)\n", ratio("upright", "decode alone (JPEG)"));
    std::printf("  quarter-turned / upright:               %.2fx (goal <= 1.15)\n", ratio("quarter-turned (tag 6)", "upright"));
    std::printf("  half-turned / upright:                  %.2fx (goal <= 1.15)\n", ratio("half-turned (tag 3)", "upright"));
    std::printf("  quarter-turned whole (before) / upright: %.2fx\n", ratio("quarter-turned, whole (as before)", "upright"));
    std::printf("  PNG / its decode alone:                 %.2fx\n", ratio("PNG", "decode alone (PNG)"));
    std::printf("  preview alone / decode alone (JPEG):    %.2fx (goal <= 1)\n", ratio("preview alone (upright)", "decode alone (JPEG)"));
    std::printf("  after give-back / warm:                 %.2fx (goal <= 1.1)\n", ratio("upright, after give-back", "upright, warm"));
    std::printf("  canvas: %.1f MB\n", 3840.0 * 2160 * 3 / 1048576);
    if (!std::getenv("DISPLAY"))
        std::printf("(no $DISPLAY: the desktop stage was skipped)\n");
    return 0;
}
