#include "platform/desktop/fresh_wallpaper_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/stat.h>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Puts new content in place of a file the way the program writes "Tolvan.bmp": a new file
// renamed over the old one.
void replaceFile(const fs::path &path, const std::string &bytes)
{
    const fs::path temporary = path.string() + ".new";
    writeFile(temporary, bytes);
    fs::rename(temporary, path);
}

std::set<std::string> names(const fs::path &folder)
{
    std::set<std::string> result;
    for (const auto &entry : fs::directory_iterator(folder))
        result.insert(entry.path().filename().string());
    return result;
}

TEST(FreshWallpaperFileTest, EachPublishGivesANewNameAndKeepsTheNewestTwo)
{
    QTemporaryDir temp;
    const fs::path root = temp.path().toStdString();
    const fs::path source = root / "Tolvan.bmp";
    const std::string folder = (root / "wallpaper").string() + "/";
    FreshWallpaperFile fresh(folder);

    std::vector<std::string> published;
    for (int change = 1; change <= 4; ++change) {
        replaceFile(source, "picture " + std::to_string(change));
        const auto path = fresh.publish(source.string());
        ASSERT_TRUE(path.has_value());
        published.push_back(*path);
        EXPECT_EQ(readFile(*path), "picture " + std::to_string(change));
        // On one file system the fresh name is a second name of the same file, not a copy.
        EXPECT_TRUE(fs::equivalent(*path, source));
        // The older names go only once the desktop was told the new one.
        EXPECT_EQ(names(folder).size(), static_cast<std::size_t>(std::min(change, 3)));
        fresh.removeOlder();
    }
    EXPECT_EQ(published[0], folder + "Tolvan-1.bmp");
    EXPECT_EQ(published[3], folder + "Tolvan-4.bmp");
    EXPECT_EQ(names(folder), (std::set<std::string>{"Tolvan-3.bmp", "Tolvan-4.bmp"}));
    for (int change = 3; change <= 4; ++change)
        EXPECT_EQ(readFile(published[static_cast<std::size_t>(change - 1)]), "picture " + std::to_string(change));
    // The program replaces its file by a rename: the fresh file keeps what the desktop shows.
    replaceFile(source, "next picture");
    EXPECT_EQ(readFile(published[3]), "picture 4");

    // The desktop shows a picture of another kind now: every fresh file goes, and only those.
    replaceFile(fs::path(folder) / "Tolvan-screen-1-0.bmp", "laid out");
    fresh.removeAll();
    EXPECT_EQ(names(folder), (std::set<std::string>{"Tolvan-screen-1-0.bmp"}));
}

TEST(FreshWallpaperFileTest, AnotherFileSystemGetsACopy)
{
    // Two separate memory file systems: no hard link can join them.
    const fs::path shared = "/dev/shm";
    QTemporaryDir temp;
    struct stat sharedStat {};
    struct stat tempStat {};
    if (::stat(shared.c_str(), &sharedStat) != 0 || ::stat(temp.path().toLocal8Bit().constData(), &tempStat) != 0
        || sharedStat.st_dev == tempStat.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const QTemporaryDir other(QString::fromStdString((shared / "tolvan-fresh-XXXXXX").string()));
    ASSERT_TRUE(other.isValid());
    const fs::path source = fs::path(other.path().toStdString()) / "Tolvan.bmp";
    replaceFile(source, "picture");
    FreshWallpaperFile fresh(temp.path().toStdString() + "/wallpaper/");
    const auto path = fresh.publish(source.string());
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(readFile(*path), "picture");
    EXPECT_EQ(names(temp.path().toStdString() + "/wallpaper/"), (std::set<std::string>{"Tolvan-1.bmp"}));
}

TEST(FreshWallpaperFileTest, NumberingContinuesAfterARestartAndIgnoresOtherFiles)
{
    QTemporaryDir temp;
    const fs::path root = temp.path().toStdString();
    const fs::path folder = root / "wallpaper";
    fs::create_directories(folder);
    writeFile(folder / "Tolvan-41.bmp", "old");
    writeFile(folder / "Tolvan-9.bmp", "older");
    writeFile(folder / "Tolvan-x.bmp", "not ours");
    writeFile(folder / "notes.txt", "not ours");
    writeFile(root / "Tolvan.bmp", "new");

    FreshWallpaperFile fresh(folder.string() + "/", 2);
    const auto path = fresh.publish((root / "Tolvan.bmp").string());
    ASSERT_TRUE(path.has_value());
    fresh.removeOlder();
    EXPECT_EQ(fs::path(*path).filename(), "Tolvan-42.bmp");
    EXPECT_EQ(names(folder), (std::set<std::string>{"Tolvan-41.bmp", "Tolvan-42.bmp", "Tolvan-x.bmp", "notes.txt"}));
}

TEST(FreshWallpaperFileTest, MissingSourceGivesNothingAndLeavesNoFile)
{
    QTemporaryDir temp;
    const std::string folder = temp.path().toStdString() + "/wallpaper/";
    FreshWallpaperFile fresh(folder);
    EXPECT_FALSE(fresh.publish(temp.path().toStdString() + "/missing.bmp").has_value());
    EXPECT_TRUE(names(folder).empty());
}

} // namespace
} // namespace tolvan
