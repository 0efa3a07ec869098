#include "platform/desktop/fresh_wallpaper_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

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
        writeFile(source, "picture " + std::to_string(change));
        const auto path = fresh.publish(source.string());
        ASSERT_TRUE(path.has_value());
        published.push_back(*path);
        EXPECT_EQ(readFile(*path), "picture " + std::to_string(change));
    }
    EXPECT_EQ(published[0], folder + "Tolvan-1.bmp");
    EXPECT_EQ(published[3], folder + "Tolvan-4.bmp");
    EXPECT_EQ(names(folder), (std::set<std::string>{"Tolvan-3.bmp", "Tolvan-4.bmp"}));
    // The copy is separate from the program's file: rewriting it leaves the copy alone.
    writeFile(source, "rewritten");
    EXPECT_EQ(readFile(published[3]), "picture 4");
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
