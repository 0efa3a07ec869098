/*
 * Checks that countActive counts the active collections and the state "1" pictures that belong to
 * active collections. It also checks that Telling formats these counts against the full row counts
 * as captions, using the Dutch texts by default or the texts it is given.
 */
#include "wallpaper/telling.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

void addImage(Table &images, int &row, const std::string &collection, const std::string &state)
{
    images.setRowCount(row + 1);
    // Each id is unique by row: e.g. row 5, the first of "002", gets "0912140021005".
    images.setCell(row, ImageColumn::Id, "091214" + collection + std::to_string(1000 + row));
    images.setCell(row, ImageColumn::Collection, collection);
    images.setCell(row, ImageColumn::State, state);
    ++row;
}

// Two active collections with 3 and 2 pictures in state "1", one inactive
// collection, 12 pictures in all.
struct Fixture {
    Table collections = makeCollectionsTable();
    Table images = makeImagesTable();

    Fixture()
    {
        collections.setRowCount(3);
        const char *rows[3][2] = {{"1", "001"}, {"0", "002"}, {"1", "901"}};
        for (int r = 0; r < 3; ++r) {
            collections.setCell(r, CollectionColumn::Active, rows[r][0]);
            collections.setCell(r, CollectionColumn::Number, rows[r][1]);
        }
        int row = 0;
        // Collection 001 gives three pictures in state "1"; collection 901 below gives two more.
        for (const char *state : {"1", "1", "1", "0", "4"})
            addImage(images, row, "001", state);
        for (const char *state : {"1", "1", "2"})
            addImage(images, row, "002", state); // inactive collection: not counted
        for (const char *state : {"1", "1", "3", "5"})
            addImage(images, row, "901", state);
    }
};

TEST(TellingTest, CountsActiveCollectionsAndTheirActivePictures)
{
    Fixture f;
    ASSERT_EQ(f.images.rowCount(), 12);
    const TellingCounts counts = countActive(f.collections, f.images);
    EXPECT_EQ(counts.activeCollections, 2);
    // 3 + 2 = 5 pictures are counted; the two in state "1" of inactive collection 002 are not.
    EXPECT_EQ(counts.activeImages, 5);

    const TellingCaptions captions = Telling(f.collections, f.images);
    // The totals count every row: 3 collections and 12 pictures.
    EXPECT_EQ(captions.collections, "Collecties actief 2 van de 3");
    EXPECT_EQ(captions.images, "Images actief 5 van de 12");
}

TEST(TellingTest, UsesTheLanguageTexts)
{
    Fixture f;
    const TellingCaptions captions = Telling(f.collections, f.images, {"Active collections", "Active images", "of"});
    EXPECT_EQ(captions.collections, "Active collections 2 of 3");
    EXPECT_EQ(captions.images, "Active images 5 of 12");
}

TEST(TellingTest, EmptyTablesCountTheirSingleRow)
{
    // A new table holds one empty row, so each total is 1 and each count is 0.
    const TellingCaptions captions = Telling(makeCollectionsTable(), makeImagesTable());
    EXPECT_EQ(captions.collections, "Collecties actief 0 van de 1");
    EXPECT_EQ(captions.images, "Images actief 0 van de 1");
}

} // namespace
} // namespace tolvan
