// Files from folders that others fill are read as regular files only, without
// blocking and within a size cap: the reader itself, and every reader built on it
// (add-on description and preview, language file, check file, package).

#include "addons/addon_files.h"
#include "addons/addon_info.h"
#include "core/bounded_file.h"
#include "core/ini_file.h"
#include "core/io_error.h"
#include "core/language_texts.h"
#include "packages/package_file.h"
#include "unit/fifo_watch.h"
#include "unit/package_test_support.h"
#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

using namespace tolvan;
using fifo_test::makeFifo;
using fifo_test::returnsWithoutWriter;

namespace {

// `size` bytes that take no room on disk.
void makeSparse(const std::string &path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// How a hostile entry reads: what it is, and whether the read must succeed.
enum class Outcome { Bytes, Missing, Refused };

TEST(BoundedFile, OnlyRegularFilesWithinTheCapAreRead)
{
    TempFolder folder;
    constexpr std::size_t cap = 1000;
    folder.write("small", "[info]\nname=x\n");
    folder.write("exactly", std::string(cap, 'a'));
    folder.write("over", std::string(cap + 1, 'a'));
    makeSparse(folder.file("huge"), off_t{8} << 30); // 8 GiB
    ASSERT_TRUE(makeFifo(folder.file("fifo")));
    std::filesystem::create_directory(folder.file("folder"));
    std::filesystem::create_symlink("/dev/zero", folder.file("zero"));
    std::filesystem::create_symlink(folder.file("fifo"), folder.file("link-to-fifo"));
    std::filesystem::create_symlink(folder.file("small"), folder.file("link-to-small"));
    std::filesystem::create_symlink(folder.file("absent"), folder.file("dangling"));

    struct Case {
        const char *name;
        Outcome outcome;
        std::size_t size;
    };
    const Case cases[] = {
        {"small", Outcome::Bytes, 14},       {"exactly", Outcome::Bytes, cap}, {"link-to-small", Outcome::Bytes, 14},
        {"over", Outcome::Refused, 0},       {"huge", Outcome::Refused, 0},    {"fifo", Outcome::Refused, 0},
        {"link-to-fifo", Outcome::Refused, 0}, {"zero", Outcome::Refused, 0},  {"folder", Outcome::Refused, 0},
        {"absent", Outcome::Missing, 0},     {"dangling", Outcome::Missing, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        std::optional<std::string> bytes;
        bool refused = false;
        const bool returned = returnsWithoutWriter(folder.file("fifo"), [&] {
            try {
                bytes = readBoundedFile(path, cap);
            } catch (const IoError &error) {
                refused = true;
                EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            }
        });
        EXPECT_TRUE(returned) << "the read waited on a named pipe";
        EXPECT_EQ(refused, c.outcome == Outcome::Refused);
        EXPECT_EQ(bytes.has_value(), c.outcome == Outcome::Bytes);
        if (bytes)
            EXPECT_EQ(bytes->size(), c.size);
    }
}

TEST(BoundedFile, RegularFileReadsOnlyTheStartItIsAskedFor)
{
    TempFolder folder;
    makeSparse(folder.file("huge"), off_t{8} << 30);
    const auto file = RegularFile::open(folder.file("huge"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), std::size_t{8} << 30);
    EXPECT_EQ(file->readStart(4096), std::string(4096, '\0'));
    folder.write("short", "abc");
    EXPECT_EQ(RegularFile::open(folder.file("short"))->readStart(4096), "abc");
}

// No bytes: nothing found, or refused.
template <typename Read>
bool readsNothing(Read read)
{
    try {
        return !read();
    } catch (const IoError &) {
        return true;
    }
}

// Every reader of a file that others may put there, against the same hostile entries.
// Looked-up names (an add-on's files, a language) pass over what is no regular file;
// named files are refused.
TEST(BoundedFile, EveryReaderOfForeignFilesRefusesPipesDevicesAndHugeFiles)
{
    TempFolder folder;
    const std::string addon = folder.file("Addon");
    std::filesystem::create_directory(addon);
    const std::string fifo = folder.file("fifo");
    ASSERT_TRUE(makeFifo(fifo));

    using Make = std::function<void(const std::string &)>;
    const std::pair<const char *, Make> entries[] = {
        {"named pipe", [&](const std::string &path) { std::filesystem::create_symlink(fifo, path); }},
        {"link to /dev/zero", [](const std::string &path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"5 GiB", [](const std::string &path) { makeSparse(path, off_t{5} << 30); }},
    };
    for (const auto &[what, make] : entries) {
        SCOPED_TRACE(what);
        for (const char *name : {"config.ini", "thumb.png", "English.lng", "check.dat", "x.tvp"})
            std::filesystem::remove(addon + "/" + name);
        for (const char *name : {"config.ini", "thumb.png", "English.lng", "check.dat", "x.tvp"})
            make(addon + "/" + name);

        const bool returned = returnsWithoutWriter(fifo, [&] {
            EXPECT_EQ(readAddonDescription(addon).name, "");
            EXPECT_TRUE(readsNothing([&] { return readAddonThumb(addon); }));
            EXPECT_EQ(LanguageTexts::load(addon + "/English.lng")[Text::MainForm_Tab1], "Collecties");
            EXPECT_THROW(IniFile::loadBounded(addon + "/check.dat", FileCap::CheckFile), IoError);
            // A package may be large: its picture is copied by the kernel, its header read only so far.
            if (std::string(what) == "5 GiB")
                EXPECT_EQ(PackageFile(addon + "/x.tvp").headerBytes().size(), PackageFile::kMaximumHeaderRead);
            else
                EXPECT_THROW(PackageFile(addon + "/x.tvp"), IoError);
        });
        EXPECT_TRUE(returned) << "a reader waited on a named pipe";
    }
}

TEST(BoundedFile, CapsLeaveRoomForEveryHonestFile)
{
    TempFolder folder;
    // An add-on description at its cap, a language file of 141 texts of 2,047 characters.
    folder.write("config.ini", "[info]\r\nname=Klok\r\n" + std::string(FileCap::AddonConfig - 20, ';'));
    EXPECT_EQ(readAddonDescription(folder.path()).name, "Klok");
    std::string language = "[MainForm]\r\nTab1=" + std::string(2047, 'x') + "\r\n";
    for (int key = 0; key < 140; ++key)
        language += "Key" + std::to_string(key) + "=" + std::string(2047, 'y') + "\r\n";
    folder.write("Taal.lng", language);
    EXPECT_EQ(LanguageTexts::load(folder.file("Taal.lng"))[Text::MainForm_Tab1], std::string(2047, 'x'));

    // A package header runs on into a long picture: only the start is read.
    const std::string picture = package_test::pictureBytes(7, 3 * 1024 * 1024);
    folder.write("p.tvp", package_test::package("Titel", "Bron", "Natuur", "2612161230001", picture));
    const PackageFile package(folder.file("p.tvp"));
    EXPECT_EQ(package.size(), PackagePictureOffset + picture.size());
    EXPECT_LE(package.headerBytes().size(), PackageFile::kMaximumHeaderRead);
    EXPECT_EQ(parsePackageHeader(package.headerBytes()).title, "Titel");
    // Lines that never end stop the header read at its cap.
    folder.write("endless.tvp", std::string(4 * 1024 * 1024, 'a'));
    EXPECT_EQ(PackageFile(folder.file("endless.tvp")).headerBytes().size(), PackageFile::kMaximumHeaderRead);
}

} // namespace
