// One import scan of 1,000 packages of 2 MB each, against plain copies of the same
// files (std::filesystem::copy_file) in the same run. The scan may take at most
// twice as long as the copies. For comparison: the scan followed by the one flush
// that the window makes before the tables record the pictures, and copies flushed
// one by one.
#include "core/program_folder.h"
#include "core/table.h"
#include "packages/package_file.h"
#include "packages/package_header.h"
#include "packages/package_import.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int PackageCount = 1000;
constexpr std::size_t PackageSize = 2 * 1024 * 1024;

std::string packageBytes(int index)
{
    char id[32];
    std::snprintf(id, sizeof id, "0912140%02d%04d", index % 100, index);
    std::string bytes = "Titel*****\r\nBron*****\r\nCollectie*****\r\n" + std::string(id) + "*";
    bytes.resize(tolvan::PackagePictureOffset, '*');
    bytes += "\xFF\xD8\xFF\xE0";
    unsigned state = static_cast<unsigned>(index) + 1u;
    while (bytes.size() < PackageSize) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// The packages, written once; each run copies them into a fresh import folder.
class PackageSet {
public:
    PackageSet()
    {
        for (int i = 0; i < PackageCount; ++i) {
            const std::string name = std::to_string(i) + ".tvp";
            std::ofstream(source() + name, std::ios::binary) << packageBytes(i);
            names_.push_back(name);
        }
    }
    std::string source() const { return dir_.path().toStdString() + "/"; }
    const std::vector<std::string> &names() const { return names_; }

private:
    QTemporaryDir dir_;
    std::vector<std::string> names_;
};

const PackageSet &packages()
{
    static const PackageSet set;
    return set;
}

void copyAll(const std::string &into)
{
    fs::create_directories(into);
    for (const auto &name : packages().names())
        fs::copy_file(packages().source() + name, into + name, fs::copy_options::overwrite_existing);
}

// The same copies, each flushed to disk before the next: the guarantee the import
// gives every picture (a crash leaves the old file or the whole new one).
void copyAllDurably(const std::string &into)
{
    fs::create_directories(into);
    for (const auto &name : packages().names()) {
        fs::copy_file(packages().source() + name, into + name, fs::copy_options::overwrite_existing);
        const int fd = ::open((into + name).c_str(), O_RDONLY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
}

void importScan(benchmark::State &state, bool flush)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<QTemporaryDir>();
        const tolvan::ProgramFolder folder(program->path().toStdString());
        copyAll(folder.path(tolvan::FileName::ImportFolder));
        tolvan::Table collections = tolvan::makeCollectionsTable();
        tolvan::Table images = tolvan::makeImagesTable();
        state.ResumeTiming();

        const auto result = tolvan::importPackages(folder, collections, images);
        if (flush)
            tolvan::flushFileSystemOf(folder.path(tolvan::FileName::ImagesFolder));

        state.PauseTiming();
        if (result.importedIds.size() != PackageCount)
            state.SkipWithError("not every package was imported");
        program.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PackageCount * static_cast<int64_t>(PackageSize));
}

void BM_ImportScan(benchmark::State &state)
{
    importScan(state, false);
}

void BM_ImportScanThenFlush(benchmark::State &state)
{
    importScan(state, true);
}

void BM_CopyFiles(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        copyAll(target->path().toStdString() + "/images/");
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PackageCount * static_cast<int64_t>(PackageSize));
}

void BM_CopyFilesDurably(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        copyAllDurably(target->path().toStdString() + "/images/");
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PackageCount * static_cast<int64_t>(PackageSize));
}

} // namespace

BENCHMARK(BM_ImportScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportScanThenFlush)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFilesDurably)->Unit(benchmark::kMillisecond)->Iterations(3);
