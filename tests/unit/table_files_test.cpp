/*
 * Checks how the collections and images tables are read from and written to their
 * semicolon-separated files in a program folder. It covers which lines are dropped, how short or
 * long lines fit the columns, the default state of an image, and what a missing file gives. It
 * also checks that reloading resizes a table, that bytes come back unchanged, and that a failed
 * save leaves both files as they were.
 */
#include "core/io_error.h"
#include "core/table_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tolvan;

namespace {

struct Tables {
    Table collections = makeCollectionsTable();
    Table images = makeImagesTable();
};

Tables loadFrom(const TempFolder &folder)
{
    Tables tables;
    loadTables(ProgramFolder(folder.path()), tables.collections, tables.images);
    return tables;
}

} // namespace

TEST(TableFiles, LoadsCollectionsWithSkipAndSplitRules)
{
    TempFolder folder;
    folder.write("collecties.ini", "1;004;Bloemen;;\r\n"
                                   ";;\r\n"
                                   "\r\n"
                                   ";;;;\r\n"
                                   "0;801;Vakantie;/home/an/Foto's;extra;more\r\n"
                                   "1;005");
    // Of six lines, four become rows: ";;" and the empty line are dropped, while ";;;;" is kept.
    const Tables tables = loadFrom(folder);
    ASSERT_EQ(tables.collections.rowCount(), 4);
    EXPECT_EQ(tables.collections.row(0), (Table::Row{"1", "004", "Bloemen", "", ""}));
    EXPECT_EQ(tables.collections.row(1), (Table::Row{"", "", "", "", ""})) << "four separators are a row";
    // "extra" and "more" are not kept, and the fifth cell reads empty.
    EXPECT_EQ(tables.collections.row(2), (Table::Row{"0", "801", "Vakantie", "/home/an/Foto's", ""}));
    EXPECT_EQ(tables.collections.row(3), (Table::Row{"1", "005", "", "", ""})) << "a last line without break";
}

TEST(TableFiles, LoadsImagesWithOldFormAndDefaultState)
{
    TempFolder folder;
    folder.write("images.ini", "0912140040001;004;Tulpen;Maker\r\n"
                               ";;;\r\n"
                               "0912140040002;004;Rozen;Maker;;;\r\n"
                               "0912148010001;801;Strand;Gebruiker;Strand.jpg;0;\r\n");
    const Tables tables = loadFrom(folder);
    // The ";;;" line is dropped, leaving three rows.
    ASSERT_EQ(tables.images.rowCount(), 3);
    // A line with only four cells and a line with an empty state both get state "1"; an explicit
    // "0" stays.
    EXPECT_EQ(tables.images.row(0), (Table::Row{"0912140040001", "004", "Tulpen", "Maker", "", "1"}));
    EXPECT_EQ(tables.images.row(1), (Table::Row{"0912140040002", "004", "Rozen", "Maker", "", "1"}));
    EXPECT_EQ(tables.images.row(2), (Table::Row{"0912148010001", "801", "Strand", "Gebruiker", "Strand.jpg", "0"}));
}

TEST(TableFiles, MissingFilesLeaveOneEmptyRow)
{
    TempFolder folder;
    const Tables tables = loadFrom(folder);
    // With neither file present, each table holds exactly one empty row.
    EXPECT_EQ(tables.collections.rowCount(), 1);
    EXPECT_EQ(tables.images.rowCount(), 1);
    EXPECT_EQ(tables.images.cell(0, ImageColumn::Id), "");
}

TEST(TableFiles, ReloadShrinksToTheFileAndKeepsBytes)
{
    TempFolder folder;
    Tables tables;
    // The table has five rows before loading; loading a two-line file must leave exactly two.
    tables.collections.setRowCount(5);
    // The semicolon in latin1Name is the separator after the name, so the name cell reads
    // "Caf\xe9".
    const std::string latin1Name = "Caf\xe9;"; // a Windows-1252 byte stays as it is
    folder.write("collecties.ini", "1;001;" + latin1Name + ";\r\n1;002;b;;\r\n");
    loadTables(ProgramFolder(folder.path()), tables.collections, tables.images);
    EXPECT_EQ(tables.collections.rowCount(), 2);
    EXPECT_EQ(tables.collections.cell(0, CollectionColumn::Name), "Caf\xe9");

    saveTables(ProgramFolder(folder.path()), tables.collections, tables.images);
    // Saving writes five cells joined by four semicolons with CRLF, giving back the bytes that
    // were read.
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;Caf\xe9;;\r\n1;002;b;;\r\n");
}

TEST(TableFiles, SaveRoundTripAndEmptyRows)
{
    TempFolder folder;
    Tables tables;
    saveTables(ProgramFolder(folder.path()), tables.collections, tables.images);
    // An empty table saves as one row of separators, and a successful save leaves no BU file
    // behind.
    EXPECT_EQ(folder.read("collecties.ini"), ";;;;\r\n");
    EXPECT_EQ(folder.read("images.ini"), ";;;;;;\r\n");
    EXPECT_FALSE(folder.exists("BUcollecties.ini"));
    EXPECT_FALSE(folder.exists("BUimages.ini"));

    const Tables reloaded = loadFrom(folder);
    EXPECT_EQ(reloaded.images.row(0), (Table::Row{"", "", "", "", "", "1"})) << "an empty row comes back in state 1";
}

TEST(TableFiles, FailedSaveLeavesBothTablesComplete)
{
    TempFolder folder;
    folder.write("collecties.ini", "1;001;old;;\r\n");
    folder.write("images.ini", "id;001;old;src;;1;\r\n");
    Tables tables = loadFrom(folder);
    tables.collections.setCell(0, CollectionColumn::Name, "new");
    tables.images.setCell(0, ImageColumn::Title, "new");

    // The second temporary file cannot be written: neither table may change.
    ASSERT_EQ(::mkdir(folder.file("BUimages.ini").c_str(), 0700), 0);
    EXPECT_THROW(saveTables(ProgramFolder(folder.path()), tables.collections, tables.images), IoError);
    // collecties.ini must also stay old, so neither table file may be replaced before both
    // temporaries are written.
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;old;;\r\n");
    EXPECT_EQ(folder.read("images.ini"), "id;001;old;src;;1;\r\n");
}
