/*
 * Tests for deleting a collection and for removing a picture's stored files. DeletionFolder builds
 * a program folder on disk, writes its two table files and loads them into in-memory tables. Each
 * test then calls deleteCollection with those tables and checks the picture files, the rewritten
 * table files and the tables together. The failing cases show that a table file that cannot be
 * read or written raises IoError, and the tables and the stored pictures stay as they were.
 */
#include "collections/collection_deletion.h"
#include "core/io_error.h"
#include "core/table_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tolvan;

namespace {

// A program folder with a drag-and-drop collection (pictures stored as .png and .bmp),
// a linked-folder collection and a package collection, saved to its table files.
class DeletionFolder {
public:
    DeletionFolder()
    {
        ::mkdir(folder.file("images").c_str(), 0700);
        ::mkdir(folder.file("linked").c_str(), 0700);
        // Stored pictures are named by picture id; the .jpg belongs to the package collection 004
        // and must survive deleting 901.
        folder.write("images/2403159010001.png", "png");
        folder.write("images/2403159010002.bmp", "bmp");
        folder.write("images/0912140040001.jpg", "jpg");
        // The linked collection's picture lives in its own folder with an upper-case extension,
        // while images.ini lists it as Strand.jpg.
        folder.write("linked/Strand.JPG", "linked");
        // Collection lines hold the active flag, the number, the name and a folder, which only the
        // linked collection 801 fills with the path of its folder.
        folder.write("collecties.ini", "1;004;Bloemen;;\r\n"
                                       "1;901;Eigen;;\r\n"
                                       "0;801;Vakantie;" + folder.path() + "linked;\r\n");
        // Picture lines hold id, collection number, title, source, file name and state; the ids
        // are the date text, the collection number and a four-digit sequence, such as 240315, 901
        // and 0001.
        folder.write("images.ini", "0912140040001;004;Tulp;Maker;;1;\r\n"
                                   "2403159010001;901;Kat;Ik;;0;\r\n"
                                   "2403159010002;901;Hond;Ik;;1;\r\n"
                                   "2403158010001;801;Strand;Ik;Strand.jpg;3;\r\n");
        loadTables(ProgramFolder(folder.path()), collections, images);
    }

    ProgramFolder program() const { return ProgramFolder(folder.path()); }

    TempFolder folder;
    Table collections = makeCollectionsTable();
    Table images = makeImagesTable();
};

} // namespace

TEST(CollectionDeletion, RemovesTheStoredFilesAndTheRowsOfADragAndDropCollection)
{
    DeletionFolder setup;
    // An unsaved change in memory is kept: the files are written from the tables.
    setup.images.setCell(3, ImageColumn::State, "2");
    deleteCollection(setup.program(), setup.collections, setup.images, "901");

    // Both 901 pictures go, whatever their extension, while the 004 picture stays.
    EXPECT_FALSE(setup.folder.exists("images/2403159010001.png"));
    EXPECT_FALSE(setup.folder.exists("images/2403159010002.bmp"));
    EXPECT_TRUE(setup.folder.exists("images/0912140040001.jpg"));
    EXPECT_EQ(setup.folder.read("collecties.ini"),
              "1;004;Bloemen;;\r\n0;801;Vakantie;" + setup.folder.path() + "linked;\r\n");
    EXPECT_EQ(setup.folder.read("images.ini"), "0912140040001;004;Tulp;Maker;;1;\r\n"
                                               "2403158010001;801;Strand;Ik;Strand.jpg;2;\r\n");
    ASSERT_EQ(setup.collections.rowCount(), 2);
    EXPECT_EQ(setup.collections.cell(1, CollectionColumn::Name), "Vakantie");
    ASSERT_EQ(setup.images.rowCount(), 2);
    // The surviving rows keep their order, and the tables shrink along with the files.
    EXPECT_EQ(setup.images.row(1), (Table::Row{"2403158010001", "801", "Strand", "Ik", "Strand.jpg", "2"}));
}

TEST(CollectionDeletion, ALinkedCollectionLeavesEveryFileInPlace)
{
    DeletionFolder setup;
    // 801 is a linked-folder collection, so only its rows go; its picture stays in the linked
    // folder and no file under images is touched.
    deleteCollection(setup.program(), setup.collections, setup.images, "801");
    EXPECT_EQ(setup.folder.read("linked/Strand.JPG"), "linked");
    for (const char *name : {"images/2403159010001.png", "images/2403159010002.bmp", "images/0912140040001.jpg"})
        EXPECT_TRUE(setup.folder.exists(name)) << name;
    EXPECT_EQ(setup.folder.read("images.ini"), "0912140040001;004;Tulp;Maker;;1;\r\n"
                                               "2403159010001;901;Kat;Ik;;0;\r\n"
                                               "2403159010002;901;Hond;Ik;;1;\r\n");
    EXPECT_EQ(setup.collections.rowCount(), 2);
}

TEST(CollectionDeletion, AMissingTableFileStopsBeforeAnythingChanges)
{
    DeletionFolder setup;
    ::unlink(setup.folder.file("images.ini").c_str());
    // With images.ini gone deleteCollection must fail; these copies are compared with the tables
    // afterwards.
    const Table collections = setup.collections;
    const Table images = setup.images;
    EXPECT_THROW(deleteCollection(setup.program(), setup.collections, setup.images, "901"), IoError);
    EXPECT_EQ(setup.collections, collections);
    EXPECT_EQ(setup.images, images);
    EXPECT_TRUE(setup.folder.exists("images/2403159010001.png"));
    // The first 17 characters are the unchanged Bloemen line, and the 901 line is still in the
    // file.
    EXPECT_EQ(setup.folder.read("collecties.ini").substr(0, 17), "1;004;Bloemen;;\r\n");
    EXPECT_NE(setup.folder.read("collecties.ini").find("901"), std::string::npos);
}

TEST(CollectionDeletion, ATableFileThatCannotBeWrittenKeepsTheTablesAndPictures)
{
    DeletionFolder setup;
    // "images.ini" is written through "BUimages.ini": a folder of that name makes it fail.
    ::mkdir(setup.folder.file("BUimages.ini").c_str(), 0700);
    const Table collections = setup.collections;
    const Table images = setup.images;
    // The failure comes on writing, yet the tables, both 901 pictures and the 901 lines of
    // images.ini are all as before.
    EXPECT_THROW(deleteCollection(setup.program(), setup.collections, setup.images, "901"), IoError);
    EXPECT_EQ(setup.collections, collections);
    EXPECT_EQ(setup.images, images);
    EXPECT_TRUE(setup.folder.exists("images/2403159010001.png"));
    EXPECT_TRUE(setup.folder.exists("images/2403159010002.bmp"));
    EXPECT_NE(setup.folder.read("images.ini").find("2403159010001"), std::string::npos);
}

TEST(CollectionDeletion, RemovingEveryRowLeavesTheEmptyTables)
{
    TempFolder folder;
    ::mkdir(folder.file("images").c_str(), 0700);
    folder.write("images/2403159010001.jpg", "x");
    // Two collection rows share number 901, and both are removed.
    folder.write("collecties.ini", "1;901;Eigen;;\r\n1;901;Dubbel;;\r\n");
    folder.write("images.ini", "2403159010001;901;Kat;Ik;;1;\r\n");
    Table collections = makeCollectionsTable();
    Table images = makeImagesTable();
    loadTables(ProgramFolder(folder.path()), collections, images);
    deleteCollection(ProgramFolder(folder.path()), collections, images, "901");
    // Removing every row leaves tables equal to freshly made ones, which hold one row of empty
    // cells.
    EXPECT_EQ(collections, makeCollectionsTable());
    EXPECT_EQ(images, makeImagesTable());
    EXPECT_FALSE(folder.exists("images/2403159010001.jpg"));
}

TEST(StoredPictureFiles, DeletesEveryKindAndNothingOutsideTheImagesFolder)
{
    TempFolder folder;
    ::mkdir(folder.file("images").c_str(), 0700);
    folder.write("images/abc.jpg", "x");
    folder.write("images/abc.png", "x");
    folder.write("images/ABC.BMP", "x"); // found without regard to case
    folder.write("images/abcd.jpg", "x");
    folder.write("outside.jpg", "x");
    folder.write("images/..jpg", "x");
    const ProgramFolder program(folder.path());

    // Matching takes the whole name before the extension: abc.jpg, abc.png and ABC.BMP go,
    // abcd.jpg stays.
    deleteStoredPictureFiles(program, "abc");
    EXPECT_FALSE(folder.exists("images/abc.jpg"));
    EXPECT_FALSE(folder.exists("images/abc.png"));
    EXPECT_FALSE(folder.exists("images/ABC.BMP"));
    EXPECT_TRUE(folder.exists("images/abcd.jpg"));

    // None of these ids removes a file: outside.jpg, which "../outside" plus ".jpg" would name,
    // and images/..jpg, which "." plus ".jpg" would name, both remain.
    for (const char *id : {"../outside", "", ".", "..", "a/../../outside", "x\n"})
        deleteStoredPictureFiles(program, id);
    EXPECT_TRUE(folder.exists("outside.jpg"));
    EXPECT_TRUE(folder.exists("images/..jpg"));
}
