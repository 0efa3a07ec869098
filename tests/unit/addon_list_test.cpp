// The add-on list file, the add-on folders and the merge of the folders on disk.

#include "addons/addon_folders.h"
#include "addons/addon_list.h"
#include "addons/addon_merge.h"
#include "core/io_error.h"
#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolvan;

namespace {

using Rows = std::vector<Table::Row>;

// Parses text into a fresh add-on table and returns only its rows, so each case compares plain
// vectors of three strings: flag, name, folder. The last read case shows that a fresh table
// already holds one empty row.
Rows readList(const std::string &text)
{
    Table list = makeAddonTable();
    readAddonList(text, list);
    return list.rows();
}

// One read case: a label for failure output, the file text, and the rows the parse must yield.
struct ReadCase {
    const char *what;
    std::string text;
    Rows rows;
};

// Lets gtest name a failing parameter by its label instead of dumping the struct's bytes.
void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.what;
}

class AddonListReading : public testing::TestWithParam<ReadCase> {};

TEST_P(AddonListReading, FollowsTheLineRules)
{
    EXPECT_EQ(readList(GetParam().text), GetParam().rows) << GetParam().what;
}

// Each line is split at its first two semicolons only, and both CRLF and LF end a line. The cases
// pin what happens to short lines, ";;" lines, empty lines and a missing final line end.
INSTANTIATE_TEST_SUITE_P(
    Lines, AddonListReading,
    testing::Values(
        ReadCase{"two add-ons", "1;Clock;ClockAddon\r\n0;Weather;WeatherAddon\r\n",
                 {{"1", "Clock", "ClockAddon"}, {"0", "Weather", "WeatherAddon"}}},
        ReadCase{"a line without a second semicolon has an empty folder; reading goes on",
                 "1;Name\n0;Weather;WeatherAddon\n", {{"1", "Name", ""}, {"0", "Weather", "WeatherAddon"}}},
        ReadCase{"\";;\" and empty lines are skipped", ";;\r\n\r\n1;Clock;ClockAddon\r\n;;\r\n",
                 {{"1", "Clock", "ClockAddon"}}},
        ReadCase{"the third field is the rest of the line", "1;Odd;My;Add;on;\n", {{"1", "Odd", "My;Add;on;"}}},
        ReadCase{"a line with one field", "1\n", {{"1", "", ""}}},
        ReadCase{"a last line without a line end", "0;Clock;ClockAddon", {{"0", "Clock", "ClockAddon"}}},
        ReadCase{"no line taken keeps the empty row", ";;\r\n\r\n", {{"", "", ""}}}));

// A missing file makes the load return false and keeps the table as it was. A present file
// replaces every row, so the old row is gone rather than merged.
TEST(AddonListFile, LoadReplacesTheRowsAndAMissingFileLeavesThem)
{
    TempFolder folder;
    Table list = makeAddonTable();
    list.row(0) = {"1", "Old", "OldAddon"};
    EXPECT_FALSE(loadAddonListFile(folder.file("Addon.ini"), list));
    EXPECT_EQ(list.cell(0, AddonColumn::Folder), "OldAddon");

    folder.write("Addon.ini", "0;Clock;ClockAddon\r\n");
    EXPECT_TRUE(loadAddonListFile(folder.file("Addon.ini"), list));
    EXPECT_EQ(list.rows(), (Rows{{"0", "Clock", "ClockAddon"}}));
}

// Row 1 has an empty folder and row 3 is all empty, so only two of the four rows are written, each
// ending in CRLF. The folder with semicolons survives the round trip because the reader takes the
// rest of the line as the third field.
TEST(AddonListFile, SaveWritesOnlyCompleteRowsAndReadsBackTheSame)
{
    TempFolder folder;
    Table list = makeAddonTable();
    list.setRowCount(4);
    list.row(0) = {"1", "Clock", "ClockAddon"};
    list.row(1) = {"1", "Name", ""};
    list.row(2) = {"0", "Odd", "My;Add;on"};
    saveAddonListFile(folder.file("Addon.ini"), list);
    EXPECT_EQ(folder.read("Addon.ini"), "1;Clock;ClockAddon\r\n0;Odd;My;Add;on\r\n");
    EXPECT_EQ(readList(folder.read("Addon.ini")), (Rows{{"1", "Clock", "ClockAddon"}, {"0", "Odd", "My;Add;on"}}));
}

// A folder standing at the temporary path makes the save throw IoError, and the file on disk must
// then still hold its old line.
TEST(AddonListFile, AFailedSaveKeepsTheOldFile)
{
    TempFolder folder;
    folder.write("Addon.ini", "1;Clock;ClockAddon\r\n");
    ::mkdir(folder.file("Addon.ini.tmp").c_str(), 0700); // the temporary file cannot be made
    Table list = makeAddonTable();
    list.row(0) = {"0", "Weather", "WeatherAddon"};
    EXPECT_THROW(saveAddonListFile(folder.file("Addon.ini"), list), IoError);
    EXPECT_EQ(folder.read("Addon.ini"), "1;Clock;ClockAddon\r\n");
}

// A program folder with an "Addon" folder and a folder outside it.
class AddonDisk : public testing::Test {
protected:
    // Outside sits next to Addon so that links can point out of the add-on folder.
    AddonDisk()
    {
        ::mkdir(folder.file("Addon").c_str(), 0700);
        ::mkdir(folder.file("Outside").c_str(), 0700);
    }
    // An empty config writes no config.ini, so that folder has no description to read.
    void addon(const std::string &name, const std::string &config = {})
    {
        ::mkdir(folder.file("Addon/" + name).c_str(), 0700);
        if (!config.empty())
            folder.write("Addon/" + name + "/config.ini", config);
    }
    // A relative target resolves against the Addon folder where the link lives: "Real" means
    // Addon/Real and "." means Addon itself.
    void link(const std::string &name, const std::string &target)
    {
        ASSERT_EQ(::symlink(target.c_str(), folder.file("Addon/" + name).c_str()), 0);
    }
    // The path ends in a slash, and every call builds a new AddonFolders over the same disk.
    AddonFolders folders() const { return AddonFolders(folder.file("Addon/")); }

    TempFolder folder;
};

TEST_F(AddonDisk, OnlyFoldersStrictlyInsideTheAddonFolderAreAddons)
{
    addon("Clock");
    addon("Real");
    link("Alias", "Real");
    link("Escape", folder.file("Outside"));
    link("Self", ".");
    folder.write("Addon/plain-file", "");
    // Only names that resolve to a folder strictly below Addon count, such as a real folder or a
    // link to a sibling. A link out of Addon, a link to Addon itself, "." and "..", the empty
    // name, a name with a slash, a plain file and a missing entry are all refused.
    const struct {
        const char *name;
        bool isAddon;
    } cases[] = {{"Clock", true},  {"Alias", true},       {"Escape", false}, {"Self", false},
                 {"..", false},    {".", false},          {"", false},       {"../Outside", false},
                 {"Clock/", false}, {"plain-file", false}, {"Missing", false}};
    for (const auto &c : cases)
        EXPECT_EQ(folders().realFolder(c.name).has_value(), c.isAddon) << c.name;
    // A link and its target resolve to the same real folder.
    EXPECT_EQ(*folders().realFolder("Alias"), *folders().realFolder("Real"));

    std::vector<std::string> listed = folders().listFolders();
    // The listing order is not pinned, so it is sorted before comparing.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Alias", "Clock", "Real"}));
}

TEST_F(AddonDisk, ANewFolderWithoutANameEntersWithFlagOneAndNameOne)
{
    addon("NewAddon", "[info]\r\nversion=2\r\n");
    Table list = makeAddonTable();
    // The fresh table's single empty row is filled in rather than a new row being appended.
    addNewAddonFolders(list, folders());
    EXPECT_EQ(list.rows(), (Rows{{"1", "1", "NewAddon"}})) << "the empty only row is used";

    // The config name holds a semicolon, which the expected row shows turned into a comma.
    addon("Clock", "[info]\r\nname=Klok; groot\r\n");
    addNewAddonFolders(list, folders());
    EXPECT_EQ(list.rows(), (Rows{{"1", "1", "NewAddon"}, {"1", "Klok, groot", "Clock"}}))
        << "appended; a \";\" of the name would split the row in Addon.ini";
}

TEST_F(AddonDisk, KnownFoldersKeepTheirRowsAndFlags)
{
    addon("Clock", "[info]\r\nname=Klok\r\n");
    Table list = makeAddonTable();
    list.row(0) = {"0", "Mijn klok", "Clock"};
    // Merging both ways must leave the user's flag and name alone, even though config.ini names
    // the folder differently.
    addNewAddonFolders(list, folders());
    removeGoneAddons(list, folders());
    EXPECT_EQ(list.rows(), (Rows{{"0", "Mijn klok", "Clock"}}));
}

TEST_F(AddonDisk, RemovedFoldersDisappearAlsoTwoInARow)
{
    addon("First");
    addon("Last");
    Table list = makeAddonTable();
    readAddonList("1;First;First\r\n1;Gone;GoneA\r\n0;Gone too;GoneB\r\n1;Last;Last\r\n", list);
    // Two gone rows in a row are both dropped, so removal must not skip the row that follows one
    // it erases.
    removeGoneAddons(list, folders());
    EXPECT_EQ(list.rows(), (Rows{{"1", "First", "First"}, {"1", "Last", "Last"}}));
}

TEST_F(AddonDisk, RowsNamingPathsOutsideTheAddonFolderAreDroppedAndLinksOutsideNeverAdded)
{
    addon("Clock");
    link("Escape", folder.file("Outside"));
    Table list = makeAddonTable();
    // "..", "../Outside", the escaping link and "." all name folders outside the add-on folder or
    // the folder itself, and are dropped. The Escape link on disk is never added as a new row.
    readAddonList("1;Up;..\r\n1;Out;../Outside\r\n1;Link;Escape\r\n1;Here;.\r\n1;Clock;Clock\r\n", list);
    addNewAddonFolders(list, folders());
    removeGoneAddons(list, folders());
    EXPECT_EQ(list.rows(), (Rows{{"1", "Clock", "Clock"}}));
}

TEST_F(AddonDisk, AnEmptyListStaysOneEmptyRow)
{
    Table list = makeAddonTable();
    // With no add-on folders the merge leaves the single empty row instead of emptying the table.
    addNewAddonFolders(list, folders());
    removeGoneAddons(list, folders());
    EXPECT_EQ(list.rows(), (Rows{{"", "", ""}}));
}

} // namespace
