// Every reader of the program's own files (the tables, "config.ini", the first-run merge
// files, "Addon.ini"), of the user's desktop files and of pictures (dropped or decoded)
// reads regular files only, without blocking and within its cap. Each one meets the same
// bad entries in place of its file: a named pipe nobody writes to (which hangs a blocking
// open), a link to /dev/zero (which never ends) and a sparse file larger than every cap
// (which takes no room on disk, but would in memory).

#include "addons/addon_list.h"
#include "collections/dropped_files.h"
#include "core/first_run.h"
#include "core/ini_file.h"
#include "core/io_error.h"
#include "core/program_folder.h"
#include "core/table_files.h"
#include "packages/association_files.h"
#include "packages/package_association.h"
#include "unit/codec_fixtures.h"
#include "unit/fifo_watch.h"
#include "unit/scoped_env.h"
#include "unit/temp_folder.h"
#include "wallpaper/picture_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolvan;
namespace fs = std::filesystem;

namespace {

// Larger than every cap, the picture's 2 GiB included.
constexpr off_t kSparseSize = off_t{8} << 30;

// The importer the menu entry names; it need not exist.
const char *const kImporter = "/opt/tolvan/importer";

// The process's address space now (VmSize), in bytes.
std::size_t addressSpace()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(7))) * 1024;
    }
    return 0;
}

// Lets the address space grow by at most `room` while it lives: a reader that asks for
// memory for a whole sparse file (or reads a device on without end) then fails at once with
// std::bad_alloc, instead of taking gigabytes of the machine's memory.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t room)
    {
        const std::size_t now = addressSpace();
        if (now == 0 || ::getrlimit(RLIMIT_AS, &old_) != 0)
            return;
        rlimit limited = old_;
        limited.rlim_cur = std::min<rlim_t>(old_.rlim_max, now + room);
        set_ = ::setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_AS, &old_);
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool set() const { return set_; }

private:
    rlimit old_{};
    bool set_ = false;
};

// A program folder that is also the user's home for the desktop files.
struct ReaderFolder {
    TempFolder folder;
    ScopedEnv home{"HOME", folder.path() + "home"};
    ScopedEnv data{"XDG_DATA_HOME", folder.path() + "data"};
    ScopedEnv config{"XDG_CONFIG_HOME", folder.path() + "config"};

    ProgramFolder program() const { return ProgramFolder(folder.path()); }

    void write(const std::string &relative, const std::string &bytes) const
    {
        fs::create_directories(fs::path(folder.file(relative)).parent_path());
        folder.write(relative, bytes);
    }
};

// How a reader failed (its message, or the files it listed as unreadable); nothing when
// it did not.
using Failure = std::optional<std::string>;

template <typename Run>
Failure ioFailure(Run run)
{
    try {
        run();
        return std::nullopt;
    } catch (const IoError &error) {
        return std::string(error.what());
    }
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines)
        text += line + "\n";
    return text;
}

std::string pictureBytes()
{
    // A Windows bitmap of one red pixel.
    const fixtures::Bytes bmp = fixtures::buildBmp({40, 1, 1, 24, 0, 0, {}, {0, 0, 255, 0}});
    return std::string(bmp.begin(), bmp.end());
}

const char *const kCollectionsRow = "1;905;Eigen;;\r\n";
const char *const kImagesRow = "2403159050001;905;Kat;Ik;;1;\r\n";

// A reader, the file it reads (under the setup's folder), what that file holds when all
// is well, and the other files the reader needs then.
struct Reader {
    const char *name;
    const char *file;
    std::string goodBytes;
    std::function<void(const ReaderFolder &)> prepare;
    std::function<Failure(const ReaderFolder &)> read;
};

// The desktop files as registering the association left them: nothing left to do.
void registered(const ReaderFolder &setup)
{
    setup.write("data/mime/packages/" + std::string(PackageAssociation::MimeFileName), packageMimeInfoText());
    setup.write("data/mime/" + std::string(PackageAssociation::MimeType) + ".xml", "known");
    setup.write("data/applications/" + std::string(PackageAssociation::DesktopFileName),
                importerDesktopEntryText(kImporter));
    setup.write("config/mimeapps.list", "[Default Applications]\n" + std::string(PackageAssociation::MimeType) + "="
                                            + PackageAssociation::DesktopFileName + ";\n");
}

Failure associationFailure(const ReaderFolder &)
{
    const AssociationResult result = registerPackageAssociation(kImporter);
    std::vector<std::string> problems;
    for (const Message &problem : result.problems)
        problems.push_back(dutchMessage(problem).toStdString());
    return result.ok ? Failure() : Failure(joined(problems));
}

std::vector<Reader> readers()
{
    const auto nothing = [](const ReaderFolder &) {};
    const auto loadBoth = [](const ReaderFolder &setup) {
        return ioFailure([&] {
            Table collections = makeCollectionsTable();
            Table images = makeImagesTable();
            loadTables(setup.program(), collections, images);
        });
    };
    const auto firstRun = [](const ReaderFolder &setup) { return ioFailure([&] { FirstRun(setup.program()); }); };
    return {
        {"table collecties.ini", FileName::Collections, kCollectionsRow, nothing, loadBoth},
        {"table images.ini", FileName::Images, kImagesRow, nothing, loadBoth},
        {"settings", FileName::Config, "[settings]\r\npopup=0\r\n", nothing,
         [](const ReaderFolder &setup) { return ioFailure([&] { IniFile::load(setup.folder.file(FileName::Config)); }); }},
        {"first run, collecties.ini", FileName::Collections, kCollectionsRow,
         [](const ReaderFolder &setup) { setup.write(FileName::NewCollections, "1;001;Natuur;;\r\n"); }, firstRun},
        {"first run, NEWcollecties.ini", FileName::NewCollections, "1;001;Natuur;;\r\n",
         [](const ReaderFolder &setup) { setup.write(FileName::Collections, kCollectionsRow); }, firstRun},
        {"first run, images.ini", FileName::Images, kImagesRow,
         [](const ReaderFolder &setup) { setup.write(FileName::NewImages, "0912140010001;001;Tulp;Maker;;1;\r\n"); }, firstRun},
        {"first run, NEWimages.ini", FileName::NewImages, "0912140010001;001;Tulp;Maker;;1;\r\n",
         [](const ReaderFolder &setup) { setup.write(FileName::Images, kImagesRow); }, firstRun},
        {"add-on list", FileName::AddonList, "1;Klok;Klok\r\n", nothing,
         [](const ReaderFolder &setup) {
             return ioFailure([&] {
                 Table list = makeAddonTable();
                 loadAddonListFile(setup.folder.file(FileName::AddonList), list);
             });
         }},
        {"association, file type", "data/mime/packages/tolvan-package.xml", packageMimeInfoText(), registered,
         associationFailure},
        {"association, menu entry", "data/applications/tolvan-importer.desktop", importerDesktopEntryText(kImporter),
         registered, associationFailure},
        {"association, mimeapps.list", "config/mimeapps.list",
         "[Default Applications]\napplication/x-tolvan-package=tolvan-importer.desktop;\n", registered,
         associationFailure},
        {"dropped picture", "drop/Kat.jpg", pictureBytes(), nothing,
         [](const ReaderFolder &setup) {
             Table images = makeImagesTable();
             const DropInput input{{setup.folder.file("drop/Kat.jpg")}, "905", "240315", "Ik"};
             const DropResult result = addDroppedFiles(setup.program(), input, images);
             if (result.added == 1)
                 return Failure();
             // Nothing of the refused file is left in the program's folder.
             if (!fs::is_empty(setup.folder.file("images")))
                 throw std::runtime_error("something of the refused file was kept in \"images\"");
             return Failure(joined(result.unreadable));
         }},
        {"picture decoder", "images/2403159050001.bmp", pictureBytes(), nothing,
         [](const ReaderFolder &setup) -> Failure {
             try {
                 decodePictureFile(setup.folder.file("images/2403159050001.bmp"));
                 return std::nullopt;
             } catch (const PictureError &error) {
                 return std::string(error.what());
             }
         }},
    };
}

// An entry put where a reader looks for its file; `good` holds the reader's own bytes.
struct Entry {
    const char *what;
    bool bad;
    std::function<void(const std::string &path, const std::string &good)> make;
};

const Entry kEntries[] = {
    {"a fitting regular file", false,
     [](const std::string &path, const std::string &good) { std::ofstream(path, std::ios::binary) << good; }},
    {"a named pipe without a writer", true,
     [](const std::string &path, const std::string &) { ASSERT_TRUE(fifo_test::makeFifo(path)); }},
    {"a link to /dev/zero", true,
     [](const std::string &path, const std::string &) { fs::create_symlink("/dev/zero", path); }},
    {"a sparse file of 8 GiB", true,
     [](const std::string &path, const std::string &) {
         const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, kSparseSize), 0);
         ::close(fd);
     }},
};

TEST(ProgramFolderReaders, RefuseWhatIsNoRegularFileOrLargerThanTheCapAtOnce)
{
    for (const Reader &reader : readers()) {
        for (const Entry &entry : kEntries) {
            SCOPED_TRACE(std::string(reader.name) + ", " + entry.what);
            ReaderFolder setup;
            reader.prepare(setup);
            const std::string path = setup.folder.file(reader.file);
            fs::create_directories(fs::path(path).parent_path());
            fs::remove(path);
            entry.make(path, reader.goodBytes);

            Failure failure;
            std::optional<std::string> otherFailure; // reported here, where the trace is
            bool returned = false;
            {
                // Far less than the sparse file, far more than any read of a fitting file needs.
                const AddressSpaceLimit limit(std::size_t{1} << 30);
                ASSERT_TRUE(limit.set());
                returned = fifo_test::returnsWithoutWriter(path, [&] {
                    try {
                        failure = reader.read(setup);
                    } catch (const std::bad_alloc &) {
                        otherFailure = "the reader asked for memory for the whole file";
                    } catch (const std::exception &error) {
                        otherFailure = std::string("another failure than the reader's own: ") + error.what();
                    }
                });
            }
            EXPECT_TRUE(returned) << "the reader waited on the named pipe or read on for long";
            if (otherFailure) {
                ADD_FAILURE() << *otherFailure;
                continue;
            }
            if (!entry.bad) {
                EXPECT_FALSE(failure) << *failure;
                continue;
            }
            if (!failure) {
                ADD_FAILURE() << "the bad file was read as if it were good";
                continue;
            }
            EXPECT_NE(failure->find(path), std::string::npos) << "the message does not name the file: " << *failure;
        }
    }
}

} // namespace
