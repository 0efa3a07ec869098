// How long a wallpaper change keeps the window's thread from its events: the program's own
// change (Button1Click) to a 6000 x 4000 camera-like JPEG, "Overlappend", while a 1 ms timer
// on the window's thread notes every time it gets through. The longest gap between two
// notes (the moments just before and after the change count as notes) is the longest the
// window was frozen. With $DISPLAY set the window runs on that X server, whose screen is
// the monitor; without it on Qt's offscreen screen.
// Prints the change time and the longest gap of every change; the goal is at most 50 ms.

#include "bench_pictures.h"
#include "core/program_folder.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kFolder = "/tmp/tolvan-window-stall-bench-" + std::to_string(::getpid()) + "/";

void writeText(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// A program folder with one collection of two camera pictures, changed in sequence; the
// next timed change lies far ahead, so only the benchmark changes.
void makeProgramFolder()
{
    std::filesystem::create_directories(kFolder + "images");
    const tolvan::Bitmap picture = tolvan::bench::gradient(6000, 4000);
    const std::string ids[] = {"2612160010010", "2612160010011"};
    std::string rows;
    for (int i = 0; i < 2; ++i) {
        tolvan::bench::writeJpeg(picture, kFolder + "images/" + ids[i] + ".jpg", 90);
        rows += ids[i] + ";001;Foto " + std::to_string(i) + ";Camera;;1;\r\n";
    }
    writeText(kFolder + "collecties.ini", "1;001;Camera;;\r\n");
    writeText(kFolder + "images.ini", rows);
    writeText(kFolder + "config.ini", "[settings]\r\nminimized=0\r\nplaatsing=4\r\nvolgorde=2\r\ncpuload=100\r\n"
                                      "updatever=0\r\nupdatewal=0\r\nimage=0\r\nimgnum="
                                          + ids[0] + "\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\n"
                                                     "tijd=0:00:00\r\n");
}

std::vector<double> changeMs;
std::vector<double> longestGapMs;

double ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void BM_WindowDuringAChange(benchmark::State &state)
{
    makeProgramFolder();
    {
        tolvan::TForm1 window{tolvan::ProgramFolder(kFolder)};
        window.FormCreate();
        std::vector<Clock::time_point> notes;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] { notes.push_back(Clock::now()); });
        ticker.start();
        for (auto _ : state) {
            const std::string before = window.context().settings.Edit5;
            notes.assign(1, Clock::now());
            window.Button1Click();
            notes.push_back(Clock::now());
            if (window.context().settings.Edit5 == before)
                state.SkipWithError("the change did not happen");
            double longest = 0;
            for (std::size_t i = 1; i < notes.size(); ++i)
                longest = std::max(longest, ms(notes[i] - notes[i - 1]));
            changeMs.push_back(ms(notes.back() - notes.front()));
            longestGapMs.push_back(longest);
        }
    }
    std::filesystem::remove_all(kFolder);
}

} // namespace

BENCHMARK(BM_WindowDuringAChange)->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nchange (ms)               ");
    for (const double value : changeMs)
        std::printf(" %6.1f", value);
    std::printf("\nlongest window gap (ms)   ");
    for (const double value : longestGapMs)
        std::printf(" %6.1f", value);
    const double worst = longestGapMs.empty() ? 0 : *std::max_element(longestGapMs.begin(), longestGapMs.end());
    std::printf("\nworst gap %.1f ms (goal: at most 50 ms)\n", worst);
    return 0;
}
