/*
 * Tests for scanLinkedFolder, which reads a linked folder's picture files without entering
 * subfolders and appends one row per picture to the images table. Each row keeps the file name
 * with a lower-case extension, and the file is still found later without regard to case. New ids
 * take the lowest sequence of the day that no row of the table holds. The result reports the count
 * added, skipped names, a missing folder and running out of sequences.
 */
#include "collections/folder_scan.h"
#include "collections/missing_images.h"
#include "collections_test_support.h"
#include "temp_folder.h"
#include "wallpaper/picture_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

using namespace tolvan;
using namespace tolvan::testing_support;

namespace {

// Defaults to collection 801 and a fixed date so expected ids can be written out; collectionOn
// keeps its default, which the first test shows gives state "1".
FolderScanInput scanOf(const std::string &folder, const std::string &number = "801")
{
    FolderScanInput input;
    input.folder = folder;
    input.number = number;
    input.today = "240315";
    input.owner = "Gebruiker";
    return input;
}

} // namespace

TEST(FolderScan, TakesThePicturesOfTheFolderInListingOrder)
{
    TempFolder folder;
    folder.write("Strand.JPG", "x");
    folder.write("notes.txt", "x");
    folder.write("Zee.png", "x");
    Table images = makeImagesTable();

    // The last character of the path is cut, so the folder is given without its trailing separator
    // and must still be found.
    const FolderScanResult result = scanLinkedFolder(scanOf(folder.path().substr(0, folder.path().size() - 1)), images);
    EXPECT_EQ(result.added, 2);
    EXPECT_FALSE(result.folderMissing);
    EXPECT_FALSE(result.exhausted);
    ASSERT_EQ(images.rowCount(), 2);
    // Sequences follow the rows, whatever order the folder lists its files in.
    EXPECT_EQ(images.cell(0, ImageColumn::Id), "2403158010001");
    EXPECT_EQ(images.cell(1, ImageColumn::Id), "2403158010002");
    // Ids are left out of the comparison because which file gets which sequence depends on listing
    // order.
    std::set<Table::Row> rows;
    for (const auto &row : images.rows())
        rows.insert({row.begin() + 1, row.end()});
    EXPECT_EQ(rows, (std::set<Table::Row>{{"801", "Strand", "Gebruiker", "Strand.jpg", "1"},
                                          {"801", "Zee", "Gebruiker", "Zee.png", "1"}}));
}

TEST(FolderScan, AStoredLowerCaseNameFindsTheFileWithoutRegardToCase)
{
    TempFolder program;
    ::mkdir(program.file("Fotos").c_str(), 0700);
    program.write("Fotos/Strand.JPG", "x");
    const std::string linked = program.path() + "Fotos";
    Table collections = collectionsOf({{"1", "801", "Vakantie", linked}});
    Table images = makeImagesTable();
    // The scanned row stores Strand.jpg although the file on disk is Strand.JPG.
    scanLinkedFolder(scanOf(linked), images);
    ASSERT_EQ(images.cell(0, ImageColumn::FileName), "Strand.jpg");

    // No picture is marked missing, so the state stays "1"; the path built from the id then finds
    // the real upper-case name.
    EXPECT_FALSE(markMissingImageStates(ProgramFolder(program.path()), collections, images));
    EXPECT_EQ(images.cell(0, ImageColumn::State), "1");
    const std::string base = pictureBasePath(images.cell(0, ImageColumn::Id), collections, images, program.path());
    EXPECT_EQ(findPictureFile(base), linked + "/Strand.JPG");
}

TEST(FolderScan, SkipsWhatATableLineCannotHoldAndGivesStateThreeWhenOff)
{
    TempFolder folder;
    // Only Duin.BMP is taken: the semicolon name is counted as skipped, while foto.jpeg, the file
    // without extension and sub/Diep.jpg are passed over uncounted.
    folder.write("a;b.jpg", "x");
    folder.write("Duin.BMP", "x");
    folder.write("foto.jpeg", "x");
    folder.write("geen", "x");
    ::mkdir(folder.file("sub").c_str(), 0700);
    folder.write("sub/Diep.jpg", "x");
    Table images = makeImagesTable();
    FolderScanInput input = scanOf(folder.path(), "805");
    // With the collection off, the new picture gets state "3" instead of "1".
    input.collectionOn = false;

    const FolderScanResult result = scanLinkedFolder(input, images);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.skippedNames, 1);
    EXPECT_EQ(images, imagesOf({{"2403158050001", "805", "Duin", "Gebruiker", "Duin.bmp", "3"}}));
}

TEST(FolderScan, TakenIdsAreSkippedAndExistingRowsKept)
{
    TempFolder folder;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        folder.write(name, "x");
    Table images = imagesOf({
        {"0912140040001", "004", "Tulp", "Maker", "", "1"},
        {"2403158010001", "801", "Oud", "Ik", "Oud.jpg", "1"},
        {"2403158010003", "801", "Oud", "Ik", "Oud2.jpg", "0"},
    });
    // Sequences 0001 and 0003 are held by rows, so a, b and c get 0002, 0004 and 0005, appended
    // after the kept rows.
    EXPECT_EQ(scanLinkedFolder(scanOf(folder.path()), images).added, 3);
    EXPECT_EQ(columnOf(images, ImageColumn::Id),
              (std::vector<std::string>{"0912140040001", "2403158010001", "2403158010003", "2403158010002",
                                        "2403158010004", "2403158010005"}));
}

TEST(FolderScan, AMissingFolderAddsNothing)
{
    TempFolder folder;
    Table images = imagesOf({{"a", "004", "A", "", "", "1"}});
    const Table before = images;
    // A missing folder sets folderMissing and leaves every row as it was, the odd id "a" included.
    const FolderScanResult result = scanLinkedFolder(scanOf(folder.path() + "bestaat-niet"), images);
    EXPECT_TRUE(result.folderMissing);
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(images, before);
}

TEST(FolderScan, EndsWhenEverySequenceOfTheDayIsTaken)
{
    TempFolder folder;
    folder.write("a.jpg", "x");
    folder.write("b.jpg", "x");
    std::vector<Table::Row> rows;
    // Sequences 0001 to 9997 are taken except 5000, so only 5000 is left for the two files.
    for (int sequence = 1; sequence <= 9997; ++sequence) {
        if (sequence == 5000)
            continue; // one sequence left
        char id[32];
        std::snprintf(id, sizeof id, "240315801%04d", sequence);
        rows.push_back({id, "801", "t", "", "t.jpg", "1"});
    }
    Table images = imagesOf(rows);
    const FolderScanResult result = scanLinkedFolder(scanOf(folder.path()), images);
    // One file takes 5000, the second finds no sequence and sets exhausted, leaving 9997 rows.
    EXPECT_EQ(result.added, 1);
    EXPECT_TRUE(result.exhausted);
    EXPECT_EQ(images.rowCount(), 9997);
    EXPECT_EQ(images.cell(9996, ImageColumn::Id), "2403158015000");
}
