/*
 * Tests for moving and editing rows of the collections and images tables. exchangeRows and
 * exchangePictureRows swap two whole rows in place and return false, changing nothing, when a row
 * is missing. The picture helpers select rows by picture id or collection and keep table order.
 * Several cases show that removing the last row leaves a freshly made empty table and that
 * appending first fills that table's single row.
 */
#include "collections/folder_scan.h"
#include "collections/picture_list.h"
#include "collections/row_moves.h"
#include "collections_test_support.h"

#include <gtest/gtest.h>

using namespace tolvan;
using namespace tolvan::testing_support;

TEST(RowMoves, ExchangesWholeRowsAndRefusesRowsOutsideTheTable)
{
    Table collections = collectionsOf({{"1", "004", "A", ""}, {"0", "801", "B", "/m"}, {"1", "901", "C", ""}});
    EXPECT_TRUE(exchangeRows(collections, 1, 0));
    EXPECT_EQ(columnOf(collections, CollectionColumn::Name), (std::vector<std::string>{"B", "A", "C"}));
    // The whole row moves, including the folder "/m" and the trailing fifth cell.
    EXPECT_EQ(collections.row(0), (Table::Row{"0", "801", "B", "/m", ""}));

    const Table before = collections;
    // Moving the first row up or the last row down targets a row outside the table, so false is
    // returned.
    EXPECT_FALSE(exchangeRows(collections, 0, -1)) << "first row up";
    EXPECT_FALSE(exchangeRows(collections, 2, 3)) << "last row down";
    EXPECT_EQ(collections, before);
}

TEST(RowMoves, PicturesApartInTheTableExchangeExactlyTheirTwoRows)
{
    Table images = imagesOf({
        {"p1", "901", "Een", "", "", "1"},
        {"x", "004", "Ander", "", "", "1"},
        {"p2", "901", "Twee", "", "", "0"},
        {"y", "004", "Nog een", "", "", "1"},
    });
    // Only the two picture rows swap; the 004 row between them stays where it is.
    EXPECT_TRUE(exchangePictureRows(images, "p2", "p1"));
    EXPECT_EQ(columnOf(images, ImageColumn::Id), (std::vector<std::string>{"p2", "x", "p1", "y"}));
    EXPECT_EQ(images.row(0), (Table::Row{"p2", "901", "Twee", "", "", "0"}));

    const Table before = images;
    // An unknown id refuses the swap and leaves the table untouched.
    EXPECT_FALSE(exchangePictureRows(images, "p1", "gone"));
    EXPECT_EQ(images, before);
}

TEST(PictureList, HoldsTheCollectionsRowsInTableOrderOrOneEmptyRow)
{
    const Table images = imagesOf({
        {"a", "901", "A", "Ik", "", "1"},
        {"b", "004", "B", "", "", "1"},
        {"c", "901", "C", "Ik", "", "0"},
    });
    // Rows of 901 are copied in table order, and the 004 row between them is left out.
    const Table list = picturesOfCollection(images, "901");
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.row(0), images.row(0));
    EXPECT_EQ(list.row(1), images.row(2));

    // A collection without pictures gives a table equal to a freshly made images table.
    const Table none = picturesOfCollection(images, "950");
    EXPECT_EQ(none, makeImagesTable());
}

TEST(PictureList, InformationGoesIntoEveryRowOfThePicture)
{
    Table images = imagesOf({{"a", "901", "Oud", "Ik", "", "1"}, {"b", "901", "B", "Ik", "", "1"}, {"a", "901", "Oud", "Ik", "", "1"}});
    // Every row with id "a" gets the new title and source, while row "b" keeps its own.
    setPictureInformation(images, "a", "Nieuw", std::string("Jij"));
    EXPECT_EQ(columnOf(images, ImageColumn::Title), (std::vector<std::string>{"Nieuw", "B", "Nieuw"}));
    EXPECT_EQ(columnOf(images, ImageColumn::Source), (std::vector<std::string>{"Jij", "Ik", "Jij"}));
    // With no source given only the title changes and "Ik" stays.
    setPictureInformation(images, "b", "Alleen titel", std::nullopt);
    EXPECT_EQ(images.row(1), (Table::Row{"b", "901", "Alleen titel", "Ik", "", "1"}));
}

TEST(PictureList, RemovesTheFirstRowOfAnIdOnly)
{
    Table images = imagesOf({{"a", "901", "1"}, {"b", "901", "2"}, {"a", "901", "3"}});
    // Only the first "a" row goes; the later one, titled "3", stays.
    EXPECT_TRUE(removeFirstPictureRow(images, "a"));
    EXPECT_EQ(columnOf(images, ImageColumn::Title), (std::vector<std::string>{"2", "3"}));
    // An unknown id returns false and removes nothing.
    EXPECT_FALSE(removeFirstPictureRow(images, "zz"));
    EXPECT_EQ(images.rowCount(), 2);
    EXPECT_TRUE(removeFirstPictureRow(images, "b"));
    EXPECT_TRUE(removeFirstPictureRow(images, "a"));
    EXPECT_EQ(images, makeImagesTable()) << "the last row leaves the empty table";
}

TEST(PictureList, ALinkedCollectionsPicturesAreFoundByTheirIds)
{
    Table images = imagesOf({
        {"2403158010001", "801", "Strand"},
        {"2403150040001", "004", "Bloem"},
        {"2403158010002", "801", "Zee"},
        {"2403158020001", "801", "Ander nummer in id"},
        {"801", "801", "Te kort"},
    });
    // A row goes only when its id carries 801 after the six date characters: 2403158010001 and
    // 2403158010002 go, 2403158020001 stays though its collection column says 801, and the short
    // id "801" stays.
    removePicturesOfLinkedCollection(images, "801");
    EXPECT_EQ(columnOf(images, ImageColumn::Title), (std::vector<std::string>{"Bloem", "Ander nummer in id", "Te kort"}));
    Table only = imagesOf({{"2403158010001", "801"}});
    removePicturesOfLinkedCollection(only, "801");
    // Removing the only row leaves the empty table.
    EXPECT_EQ(only, makeImagesTable());
}

TEST(PictureList, AppendingFillsTheEmptyTablesRow)
{
    Table images = makeImagesTable();
    // The first append fills the empty table's single row instead of adding a second.
    appendImageRow(images, {"a", "901", "A", "", "", "1"});
    EXPECT_EQ(images.rowCount(), 1);
    // A short row is padded with empty cells up to six columns.
    appendImageRow(images, {"b", "901", "B"});
    EXPECT_EQ(images.rowCount(), 2);
    EXPECT_EQ(images.row(1), (Table::Row{"b", "901", "B", "", "", ""}));
}
