#include "core/file_lookup.h"
#include "core/folder_index.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolvan;

// The index answers as a look-up in the folder itself would, for every kind of entry.
TEST(FolderIndex, FindsWhatTheLookUpInTheFolderFinds)
{
    TempFolder folder;
    folder.write("exact.jpg", "x");
    folder.write("Upper.JPG", "x");
    folder.write("target.png", "x");
    ::symlink(folder.file("target.png").c_str(), folder.file("Link.png").c_str());
    ::symlink(folder.file("nowhere.png").c_str(), folder.file("dangling.png").c_str());
    ::mkdir(folder.file("folder.jpg").c_str(), 0700);
    ::mkdir(folder.file("Twice.bmp").c_str(), 0700); // a folder beside a file that differs in case
    folder.write("twice.BMP", "x");

    const FolderIndex index(folder.path());
    const struct {
        std::string asked;
        std::optional<std::string> found;
    } cases[] = {
        {"exact.jpg", "exact.jpg"},   {"EXACT.JPG", "exact.jpg"},   {"upper.jpg", "Upper.JPG"},
        {"link.PNG", "Link.png"},     {"dangling.png", std::nullopt}, {"folder.jpg", std::nullopt},
        {"Twice.bmp", "twice.BMP"},   {"absent.jpg", std::nullopt}, {"", std::nullopt},
        {"sub/exact.jpg", std::nullopt},
    };
    FolderIndexCache cache;
    for (const auto &c : cases) {
        EXPECT_EQ(index.find(c.asked), c.found) << c.asked;
        // Asked with the whole path, the cache gives what the look-up in the folder gives.
        const std::string path = folder.file(c.asked);
        EXPECT_EQ(cache.find(path), findFileIgnoringCase(path)) << c.asked;
        if (c.found && c.asked.find('/') == std::string::npos)
            EXPECT_EQ(cache.find(path), folder.file(*c.found)) << c.asked;
    }
}

TEST(FolderIndex, AMissingFolderHoldsNothingAndTheCacheListsEachFolderOnce)
{
    TempFolder folder;
    EXPECT_EQ(FolderIndex(folder.file("missing")).find("a.jpg"), std::nullopt);

    folder.write("a.jpg", "x");
    FolderIndexCache cache;
    EXPECT_TRUE(cache.exists(folder.path(), "A.JPG"));
    folder.write("b.jpg", "x"); // written after the listing: this pass does not see it
    EXPECT_FALSE(cache.exists(folder.path(), "b.jpg"));
    EXPECT_TRUE(FolderIndexCache().exists(folder.path(), "b.jpg"));
}

// The program-wide index is kept while the folder is unchanged and listed again after a change.
TEST(FolderIndex, TheSharedIndexIsKeptUntilTheFolderChanges)
{
    TempFolder folder;
    folder.write("a.jpg", "x");
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.path().c_str(), anHourAgo, 0), 0);

    const auto first = sharedFolderIndex(folder.path());
    EXPECT_EQ(sharedFolderIndex(folder.path()), first) << "an unchanged folder is not listed again";
    EXPECT_TRUE(first->find("A.JPG"));

    folder.write("b.jpg", "x"); // changes the folder now
    const auto after = sharedFolderIndex(folder.path());
    EXPECT_NE(after, first);
    EXPECT_TRUE(after->find("B.JPG"));
    EXPECT_NE(sharedFolderIndex(folder.path()), after) << "a listing just after a change is not kept";
    EXPECT_FALSE(sharedFolderIndex(folder.file("missing"))->find("a.jpg"));
}

// A large folder, with names that differ only in case: every answer, and the order among
// names of one spelling, is that of the look-up in the folder itself.
TEST(FolderIndex, ALargeFolderAnswersAsTheLookUpInTheFolder)
{
    TempFolder folder;
    std::vector<std::string> asked;
    for (int i = 0; i < 1500; ++i) {
        const std::string number = std::to_string(i);
        folder.write("Pic" + number + ".jpg", "x");
        if (i % 7 == 0) // another spelling of the same name; which one comes first is the listing's
            folder.write("pic" + number + ".JPG", "x");
        if (i % 50 == 0)
            asked.insert(asked.end(), {"Pic" + number + ".jpg", "pic" + number + ".JPG", "PIC" + number + ".JPG",
                                       "Pic" + number + ".png"});
    }
    asked.insert(asked.end(), {"pic1500.jpg", "Pic14.jpg", "PIC14.JPG"});

    const FolderIndex index(folder.path());
    for (const auto &name : asked) {
        const auto expected = findFileIgnoringCase(folder.file(name));
        EXPECT_EQ(index.contains(name), expected.has_value()) << name;
        const auto found = index.find(name);
        EXPECT_EQ(found ? std::optional(folder.file(*found)) : std::nullopt, expected) << name;
    }
}
