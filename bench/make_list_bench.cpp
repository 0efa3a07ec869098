// The scan of a linked folder of 9,997 pictures (MakeList) must take well under one
// second; a drop of 1,000 small files is measured beside it.
#include "collections/dropped_files.h"
#include "collections/folder_scan.h"
#include "core/program_folder.h"
#include "core/table.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Times scanLinkedFolder over a folder of 9,997 small files with picture names, and
// addDroppedFiles of 1,000 such files into an emptied images folder of a fresh program folder.
// Each source folder is a PictureFolder built once per process through a function-local static.
// The files hold a short text, not picture data. Each benchmark marks itself failed unless exactly
// the expected count is added.
constexpr int kLinkedPictures = 9997;
constexpr int kDroppedFiles = 1000;

std::string pictureName(int index)
{
    static const char *const kExtensions[] = {".jpg", ".JPG", ".png", ".bmp"};
    char name[64];
    // Five digits with leading zeros, and the extension cycling by index % 4: index 6 gives
    // "Vakantie 00006.png".
    std::snprintf(name, sizeof name, "Vakantie %05d%s", index, kExtensions[index % 4]);
    return name;
}

void writeSmallFile(const std::string &path)
{
    std::ofstream(path, std::ios::binary) << "small picture file";
}

// A folder of picture files (and a few others), written once for the whole run.
class PictureFolder {
public:
    explicit PictureFolder(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string path = folder.path().toStdString() + "/" + pictureName(i);
            writeSmallFile(path);
            files.push_back(path);
        }
        // Two files besides the pictures; BM_MakeList still requires the scan to add exactly
        // kLinkedPictures.
        writeSmallFile(folder.path().toStdString() + "/Thumbs.db");
        writeSmallFile(folder.path().toStdString() + "/notes.txt");
    }

    // Declared before files and so constructed first, the temporary folder exists when the
    // constructor body writes into it.
    QTemporaryDir folder;
    std::vector<std::string> files;
};

void BM_MakeList(benchmark::State &state)
{
    static PictureFolder pictures(kLinkedPictures);
    tolvan::FolderScanInput input;
    input.folder = pictures.folder.path().toStdString();
    input.number = "801";
    input.today = "240315";
    input.owner = "Gebruiker";
    for (auto _ : state) {
        // A fresh table each iteration, so result.added counts this scan alone.
        tolvan::Table images = tolvan::makeImagesTable();
        const auto result = tolvan::scanLinkedFolder(input, images);
        if (result.added != kLinkedPictures)
            state.SkipWithError("not every picture was taken");
        benchmark::DoNotOptimize(images);
    }
    state.SetItemsProcessed(state.iterations() * kLinkedPictures);
}
BENCHMARK(BM_MakeList)->Unit(benchmark::kMillisecond);

void emptyFolder(const std::string &folder)
{
    // A folder that cannot be opened is left as it is.
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink((folder + "/" + name).c_str());
        }
        ::closedir(dir);
    }
}

void BM_DropFiles(benchmark::State &state)
{
    static PictureFolder dropped(kDroppedFiles);
    QTemporaryDir program;
    const tolvan::ProgramFolder folder(program.path().toStdString() + "/");
    const std::string images = folder.path(tolvan::FileName::ImagesFolder);
    ::mkdir(images.c_str(), 0755);
    const tolvan::DropInput input{dropped.files, "905", "240315", "Gebruiker"};
    for (auto _ : state) {
        // Emptying the folder and making the table are not timed, so each timed add meets an empty
        // images folder and an empty table.
        state.PauseTiming();
        emptyFolder(images);
        tolvan::Table table = tolvan::makeImagesTable();
        state.ResumeTiming();
        const auto result = tolvan::addDroppedFiles(folder, input, table);
        if (result.added != kDroppedFiles)
            state.SkipWithError("not every file was added");
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * kDroppedFiles);
}
BENCHMARK(BM_DropFiles)->Unit(benchmark::kMillisecond);

} // namespace
