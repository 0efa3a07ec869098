// How start-up grows with the tables, and the table files at 100,000 rows.
//
// BM_StartUpPasses runs every start-up pass whose work grows with the pictures: loading
// both tables, the missing-picture pass over the images folder, the rotation list and the
// counters. It runs at 10, 10,000 and 100,000 pictures, with every picture's file present
// (args: pictures, 1) or none of them (pictures, 0). The growth over 10 pictures is printed.
// BM_LoadTables / BM_TableFileText: loading and the text of saving 100,000 rows (the
// write and flush of the file itself are not part of it).

#include "collections/missing_images.h"
#include "core/program_folder.h"
#include "core/table_files.h"
#include "wallpaper/rotation_list.h"
#include "wallpaper/telling.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kRoot = "/tmp/tolvan-tables-bench-" + std::to_string(::getpid()) + "/";

struct BenchFolder {
    ~BenchFolder() { fs::remove_all(kRoot); }
} benchFolder;

std::string pictureId(int number)
{
    char id[32];
    std::snprintf(id, sizeof id, "261216001%06d", number);
    return id;
}

// A program folder with `pictures` pictures in one collection; their files exist when `present`.
std::string programFolder(int pictures, bool present)
{
    const std::string root = kRoot + std::to_string(pictures) + (present ? "-present/" : "-missing/");
    if (fs::exists(root))
        return root;
    fs::create_directories(root + "images");
    tolvan::Table collections = tolvan::makeCollectionsTable();
    collections.setRowCount(1);
    collections.row(0) = {"1", "001", "Vakantie", "", ""};
    tolvan::Table images = tolvan::makeImagesTable();
    images.setRowCount(pictures);
    for (int i = 0; i < pictures; ++i) {
        const std::string id = pictureId(i);
        images.row(i) = {id, "001", "Foto " + std::to_string(i), "Camera", "", "1"};
        if (present)
            std::ofstream(root + "images/" + id + ".JPG") << 'x'; // upper case: found ignoring case
    }
    std::ofstream(root + "collecties.ini", std::ios::binary)
        << tolvan::tableFileText(collections, tolvan::CollectionColumn::Stored);
    std::ofstream(root + "images.ini", std::ios::binary) << tolvan::tableFileText(images, tolvan::ImageColumn::Count);
    return root;
}

std::map<std::string, double> meanMs;

void BM_StartUpPasses(benchmark::State &state)
{
    const int pictures = static_cast<int>(state.range(0));
    const bool present = state.range(1) != 0;
    const tolvan::ProgramFolder folder(programFolder(pictures, present));
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tolvan::Table collections = tolvan::makeCollectionsTable();
        tolvan::Table images = tolvan::makeImagesTable();
        tolvan::loadTables(folder, collections, images);
        tolvan::markMissingImageStates(folder, collections, images);
        tolvan::RotationList rotation;
        rotation.Imagelist(images);
        benchmark::DoNotOptimize(tolvan::Telling(collections, images));
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    meanMs[std::to_string(pictures) + (present ? " present" : " missing")] = totalMs / state.iterations();
}
BENCHMARK(BM_StartUpPasses)
    ->ArgsProduct({{10, 10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_LoadTables100000(benchmark::State &state)
{
    const tolvan::ProgramFolder folder(programFolder(100000, false));
    for (auto _ : state) {
        tolvan::Table collections = tolvan::makeCollectionsTable();
        tolvan::Table images = tolvan::makeImagesTable();
        tolvan::loadTables(folder, collections, images);
        benchmark::DoNotOptimize(images.rowCount());
    }
}
BENCHMARK(BM_LoadTables100000)->Unit(benchmark::kMillisecond);

void BM_TableFileText100000(benchmark::State &state)
{
    const tolvan::ProgramFolder folder(programFolder(100000, false));
    tolvan::Table collections = tolvan::makeCollectionsTable();
    tolvan::Table images = tolvan::makeImagesTable();
    tolvan::loadTables(folder, collections, images);
    for (auto _ : state)
        benchmark::DoNotOptimize(tolvan::tableFileText(images, tolvan::ImageColumn::Count));
}
BENCHMARK(BM_TableFileText100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nStart-up growth over 10 pictures (goal: 30 ms at 10,000, 300 ms at 100,000):\n");
    for (const char *kind : {" present", " missing"}) {
        const double base = meanMs[std::string("10") + kind];
        for (const char *pictures : {"10000", "100000"}) {
            const auto found = meanMs.find(pictures + std::string(kind));
            if (found != meanMs.end())
                std::printf("  %6s pictures,%s: %7.1f ms\n", pictures, kind, found->second - base);
        }
    }
    return 0;
}
