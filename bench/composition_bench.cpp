// Composing the wallpaper canvas, which blocks the user interface while it runs.
#include "wallpaper/calendar.h"
#include "wallpaper/composition.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using namespace tolvan;

Bitmap gradient(int width, int height)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t *p = b.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
    return b;
}

CompositionInput input(Placement placement, bool sameOnBoth, std::vector<Size> monitors)
{
    CompositionInput in;
    in.monitors = std::move(monitors);
    in.placement = placement;
    in.sameOnBothScreens = sameOnBoth;
    in.rotation = {"a", "b"};
    in.currentId = "a";
    in.today = QDate(2009, 12, 15);
    return in;
}

void run(benchmark::State &state, const CompositionInput &in, const Bitmap &picture)
{
    const Bitmap second = gradient(1600, 1200);
    const PictureLoader load = [&](const std::string &) -> std::optional<Bitmap> { return second; };
    for (auto _ : state)
        benchmark::DoNotOptimize(composeWallpaper(in, picture, load));
}

// One monitor, one smooth resize: the common case.
void BM_CentrerenOneMonitor(benchmark::State &state)
{
    run(state, input(Placement::Centreren, true, {{1920, 1080}}), gradient(1600, 1200));
}
BENCHMARK(BM_CentrerenOneMonitor)->Unit(benchmark::kMillisecond);

// Two monitors, the duplicate stretched to a wider second monitor.
void BM_VullendDuplicateStretched(benchmark::State &state)
{
    run(state, input(Placement::Vullend, true, {{1280, 1024}, {1680, 1050}}),
        gradient(1600, 1200));
}
BENCHMARK(BM_VullendDuplicateStretched)->Unit(benchmark::kMillisecond);

// Two monitors, two smooth resizes: the most a composition does.
void BM_OverlappendSecondPicture(benchmark::State &state)
{
    run(state, input(Placement::Overlappend, false, {{1920, 1080}, {1920, 1080}}),
        gradient(2000, 1500));
}
BENCHMARK(BM_OverlappendSecondPicture)->Unit(benchmark::kMillisecond);

// Small tiles over two monitors: many rectangle copies, no resize.
void BM_TilesTwoMonitors(benchmark::State &state)
{
    run(state, input(Placement::Centreren, true, {{1920, 1080}, {1920, 1080}}),
        gradient(32, 32));
}
BENCHMARK(BM_TilesTwoMonitors)->Unit(benchmark::kMillisecond);

// The calendar overlay alone on a composed canvas.
void BM_Calendar(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "composition_bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto *app = new QGuiApplication(argc, argv); // lives until the process ends
    benchmark::DoNotOptimize(app);
    Bitmap canvas = gradient(1920, 1080);
    CalendarChoices options;
    options.show = true;
    options.weekStartText = "Sunday";
    const CalendarNames names = calendarNames(QLocale(QLocale::English));
    for (auto _ : state) {
        drawCalendar(canvas, 1920, QDate(2009, 12, 15), options, names);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Calendar)->Unit(benchmark::kMillisecond);

} // namespace
