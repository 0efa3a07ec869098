/*
 * Tests for adding files dropped on a drag-and-drop collection. addDroppedFiles copies each
 * accepted file into the program's images folder under a new picture id and appends a row to the
 * images table. The DropResult counts what was added and collects what was refused, unreadable or
 * unstorable. A new id is the date text, the collection number and the lowest sequence that
 * neither a row nor a stored file already uses.
 */
#include "collections/collection_number.h"
#include "collections/dropped_files.h"
#include "collections_test_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tolvan;
using namespace tolvan::testing_support;

namespace {

// A program folder with its "images" folder and a folder the user drops from.
class DropFolders {
public:
    // Only the images folder is made; the source folder stays empty until dropped() writes into
    // it.
    DropFolders()
    {
        ::mkdir(program.file("images").c_str(), 0700);
    }

    // Writes a file into the source folder and returns its full path, as a drop would pass it.
    std::string dropped(const std::string &name, const std::string &bytes)
    {
        source.write(name, bytes);
        return source.file(name);
    }

    // The date text 240315 starts every new id, and "Ik" ends up in the source column of each new
    // row.
    DropInput input(std::vector<std::string> files, const std::string &number = "905") const
    {
        return DropInput{std::move(files), number, "240315", "Ik"};
    }

    TempFolder program;
    TempFolder source;
};

} // namespace

TEST(Drop, FilesDroppedOneAfterTheOtherGetTheNextSequence)
{
    DropFolders folders;
    Table images = makeImagesTable();
    const ProgramFolder program(folders.program.path());

    // The second drop sees the first row in the table, so it takes sequence 0002 rather than 0001
    // again.
    DropResult first = addDroppedFiles(program, folders.input({folders.dropped("Kat.JPG", "kat")}), images);
    DropResult second = addDroppedFiles(program, folders.input({folders.dropped("Hond.png", "hond")}), images);
    EXPECT_EQ(first.added, 1);
    EXPECT_EQ(second.added, 1);
    EXPECT_EQ(images, imagesOf({{"2403159050001", "905", "Kat", "Ik", "", "1"},
                                {"2403159050002", "905", "Hond", "Ik", "", "1"}}));
    // The stored copy gets a lower-case extension, Kat.JPG becoming .jpg; the row's title is the
    // name without extension and its file name cell stays empty.
    EXPECT_EQ(folders.program.read("images/2403159050001.jpg"), "kat");
    EXPECT_EQ(folders.program.read("images/2403159050002.png"), "hond");
}

TEST(Drop, OtherTypesAreRefusedOneByOneAndTheRestTaken)
{
    DropFolders folders;
    Table images = imagesOf({{"0912140040001", "004", "Tulp", "Maker", "", "0"}});
    const DropResult result = addDroppedFiles(
        ProgramFolder(folders.program.path()),
        folders.input({folders.dropped("anim.gif", "g"), folders.dropped("Schets.bmp", "b"),
                       folders.dropped("tekst.txt", "t")}),
        images);
    // gif and txt count as refused types; the bmp is still taken, and since the existing id
    // belongs to 004 the new one starts at sequence 0001.
    EXPECT_EQ(result.refusedTypes, 2);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(images.rowCount(), 2);
    EXPECT_EQ(images.row(1), (Table::Row{"2403159050001", "905", "Schets", "Ik", "", "1"}));
    EXPECT_EQ(folders.program.read("images/2403159050001.bmp"), "b");
}

TEST(Drop, OnlyDragAndDropCollectionsTakeFiles)
{
    DropFolders folders;
    const std::string file = folders.dropped("Kat.jpg", "kat");
    // Numbers up to 900 belong to package or linked-folder collections, so each is refused as a
    // whole and adds nothing, even with a file listed twice.
    for (const char *number : {"004", "801", "899", "900"}) {
        Table images = makeImagesTable();
        const DropResult result = addDroppedFiles(ProgramFolder(folders.program.path()), folders.input({file, file}, number), images);
        EXPECT_TRUE(result.refusedCollection) << number;
        EXPECT_EQ(result.added, 0);
        EXPECT_EQ(images, makeImagesTable());
    }
    Table images = makeImagesTable();
    // An empty number cannot be read at all, so it throws instead of being refused, and afterwards
    // no file is stored under the first id.
    EXPECT_THROW(addDroppedFiles(ProgramFolder(folders.program.path()), folders.input({file}, ""), images),
                 CollectionNumberError);
    EXPECT_FALSE(folders.program.exists("images/2403159050001.jpg"));
}

TEST(Drop, StoredFilesAndRowsBothTakeASequence)
{
    DropFolders folders;
    folders.program.write("images/2403159050001.PNG", "old"); // found without regard to case
    folders.program.write("images/2403159050003.bmp", "old");
    // A picture whose stored file has gone missing keeps its id.
    Table images = imagesOf({{"2403159050002", "905", "Weg", "Ik", "", "5"}});
    // Sequence 0001 is taken by a stored file, 0002 by the row and 0003 by a stored file, so the
    // new pictures get 0004 and 0005 and the old .PNG is not overwritten.
    const DropResult result = addDroppedFiles(
        ProgramFolder(folders.program.path()),
        folders.input({folders.dropped("a.jpg", "a"), folders.dropped("b.jpg", "b")}), images);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(columnOf(images, ImageColumn::Id),
              (std::vector<std::string>{"2403159050002", "2403159050004", "2403159050005"}));
    EXPECT_EQ(folders.program.read("images/2403159050001.PNG"), "old");
    EXPECT_EQ(folders.program.read("images/2403159050004.jpg"), "a");
}

TEST(Drop, NamesWithSeparatorsFoldersAndMissingFilesAreSkipped)
{
    DropFolders folders;
    ::mkdir(folders.source.file("map.jpg").c_str(), 0700);
    // A folder named like a picture and a file that does not exist both end up in unreadable, in
    // drop order.
    const std::vector<std::string> files = {folders.dropped("a;b.jpg", "x"), folders.source.file("map.jpg"),
                                            folders.source.file("weg.png"), folders.dropped("Goed.jpg", "goed")};
    Table images = makeImagesTable();
    const DropResult result = addDroppedFiles(ProgramFolder(folders.program.path()), folders.input(files), images);
    // The semicolon would split a table line, so that name is set apart as unstorable.
    EXPECT_EQ(result.unstorableNames, (std::vector<std::string>{files[0]}));
    EXPECT_EQ(result.unreadable, (std::vector<std::string>{files[1], files[2]}));
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(images, imagesOf({{"2403159050001", "905", "Goed", "Ik", "", "1"}}));
    // Goed is the only file taken, so it gets 0001 and nothing is stored under 0002.
    EXPECT_EQ(folders.program.read("images/2403159050001.jpg"), "goed");
    EXPECT_FALSE(folders.program.exists("images/2403159050002.jpg")) << "no half copy of the folder";
}

TEST(Drop, EndsWhenEverySequenceIsTaken)
{
    DropFolders folders;
    std::vector<Table::Row> rows;
    // Rows take sequences 0001 to 9996 of 905 for the day, leaving 9997 as the one sequence that
    // can still be given.
    for (int sequence = 1; sequence <= 9997; ++sequence) {
        if (sequence == 9997)
            continue;
        char id[32];
        std::snprintf(id, sizeof id, "240315905%04d", sequence);
        rows.push_back({id, "905", "t", "", "", "1"});
    }
    Table images = imagesOf(rows);
    const DropResult result = addDroppedFiles(
        ProgramFolder(folders.program.path()),
        folders.input({folders.dropped("a.jpg", "a"), folders.dropped("b.jpg", "b"), folders.dropped("c.jpg", "c")}), images);
    // The first file takes 9997 and the drop ends with exhausted set; no file is stored under
    // 9998.
    EXPECT_EQ(result.added, 1);
    EXPECT_TRUE(result.exhausted);
    EXPECT_EQ(images.cell(images.rowCount() - 1, ImageColumn::Id), "2403159059997");
    EXPECT_FALSE(folders.program.exists("images/2403159059998.jpg"));
}
