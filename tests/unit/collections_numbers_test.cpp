/*
 * Tests for reading collection numbers, telling collection kinds apart, choosing a free number and
 * checking names. collectionNumberValue parses a whole number and gives nothing for any other
 * text, while requireCollectionNumber throws CollectionNumberError for such text.
 * lowestFreeCollectionNumber and collectionNameTaken both scan the collections table within a
 * number range.
 */
#include "collections/collection_number.h"
#include "collections/number_allocation.h"
#include "collections_test_support.h"

#include <gtest/gtest.h>

using namespace tolvan;
using namespace tolvan::testing_support;

TEST(CollectionNumbers, ReadAsWholeNumbers)
{
    const struct {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        {"004", 4},   {"801", 801}, {"999", 999},    {"+12", 12},          {"-5", -5},
        {"", std::nullopt},         {"1a", std::nullopt}, {" 12", std::nullopt}, {"-", std::nullopt},
        {"12.0", std::nullopt},     {"99999999999", std::nullopt}, {"2147483647", 2147483647},
    };
    // A leading sign is read, but spaces, decimals, a lone sign and values beyond int range are
    // not; 2147483647, the largest int, still passes.
    for (const auto &c : cases) {
        EXPECT_EQ(collectionNumberValue(c.text), c.value) << c.text;
        // requireCollectionNumber must give the same value wherever collectionNumberValue gives
        // one.
        if (c.value)
            EXPECT_EQ(requireCollectionNumber(c.text), *c.value);
    }
    try {
        requireCollectionNumber("9x1");
        FAIL() << "a number with a letter must be refused";
    } catch (const CollectionNumberError &error) {
        // The message quotes the refused text.
        EXPECT_STREQ(error.what(), "'9x1' is geen geldig geheel getal");
    }
    EXPECT_THROW(requireCollectionNumber(""), CollectionNumberError);
}

TEST(CollectionNumbers, KindsByValueAndByFirstCharacter)
{
    // By value: up to 800 a package, 801 to 900 a linked folder, 901 to 999 drag-and-drop.
    EXPECT_EQ(collectionKindOf(12), CollectionKind::Package);
    EXPECT_EQ(collectionKindOf(800), CollectionKind::Package);
    EXPECT_EQ(collectionKindOf(801), CollectionKind::LinkedFolder);
    EXPECT_EQ(collectionKindOf(900), CollectionKind::LinkedFolder);
    EXPECT_EQ(collectionKindOf(901), CollectionKind::DragAndDrop);
    EXPECT_EQ(collectionKindOf(999), CollectionKind::DragAndDrop);

    // By first character only: "8" is a linked folder, "9" drag-and-drop, anything else, even
    // empty text, a package.
    EXPECT_EQ(iconKindOf("850"), CollectionKind::LinkedFolder);
    EXPECT_EQ(iconKindOf("950"), CollectionKind::DragAndDrop);
    EXPECT_EQ(iconKindOf("012"), CollectionKind::Package);
    EXPECT_EQ(iconKindOf(""), CollectionKind::Package);
}

TEST(NumberAllocation, GivesTheLowestFreeNumberOfTheRange)
{
    Table collections = collectionsOf({{"1", "004", "Bloemen"}, {"1", "901", "A"}, {"0", "903", "B"}, {"1", "801", "M"}});
    // 901 and 903 are taken, the latter although switched off, so 902 is the lowest free number.
    EXPECT_EQ(lowestFreeCollectionNumber(collections, 901, 999), 902);
    collections.setRowCount(5);
    // A fifth row of five cells now holds 902, so 904 comes next; in 801 to 899 only 801 is taken.
    collections.row(4) = {"1", "902", "C", "", ""};
    EXPECT_EQ(lowestFreeCollectionNumber(collections, 901, 999), 904);
    EXPECT_EQ(lowestFreeCollectionNumber(collections, 801, 899), 802);
    EXPECT_EQ(collectionNumberText(904), "904");
    // Numbers are written with three digits, 4 as "004".
    EXPECT_EQ(collectionNumberText(4), "004");
}

TEST(NumberAllocation, FullRangeGivesNothingInsteadOfATakenNumber)
{
    std::vector<Table::Row> rows;
    for (int number = 801; number <= 899; ++number)
        rows.push_back({"1", collectionNumberText(number), "Map " + std::to_string(number)});
    Table collections = collectionsOf(rows);
    // With every number of 801 to 899 taken the result is empty, never a taken number, while
    // another range is unaffected.
    EXPECT_EQ(lowestFreeCollectionNumber(collections, 801, 899), std::nullopt);
    EXPECT_EQ(lowestFreeCollectionNumber(collections, 901, 999), 901);
    collections.removeRow(57); // 858 becomes free
    EXPECT_EQ(lowestFreeCollectionNumber(collections, 801, 899), 858);
}

TEST(NumberAllocation, ARowThatIsNoNumberStopsTheAllocation)
{
    const Table empty = makeCollectionsTable(); // the empty table: one row of empty cells
    // The empty cell cannot be read as a number, so allocation throws rather than skipping the
    // row, just as for "9o2".
    EXPECT_THROW(lowestFreeCollectionNumber(empty, 901, 999), CollectionNumberError);
    const Table broken = collectionsOf({{"1", "901", "A"}, {"1", "9o2", "B"}});
    EXPECT_THROW(lowestFreeCollectionNumber(broken, 901, 999), CollectionNumberError);
}

TEST(NumberAllocation, NamesAreComparedWithinOneKindOnly)
{
    const Table collections = collectionsOf(
        {{"1", "004", "Strand"}, {"1", "801", "Vakantie"}, {"1", "905", "Familie"}, {"1", "", "Leeg"}});
    // Drag-and-drop collections: numbers above 900.
    EXPECT_TRUE(collectionNameTaken(collections, "Familie", 900, 999));
    EXPECT_FALSE(collectionNameTaken(collections, "familie", 900, 999)) << "case-sensitive";
    // A name taken in another range does not count: Vakantie is 801 and Strand 004.
    EXPECT_FALSE(collectionNameTaken(collections, "Vakantie", 900, 999));
    EXPECT_FALSE(collectionNameTaken(collections, "Strand", 900, 999));
    // Linked-folder collections: 801 to 900.
    EXPECT_TRUE(collectionNameTaken(collections, "Vakantie", 800, 900));
    EXPECT_FALSE(collectionNameTaken(collections, "Familie", 800, 900));
    // Unlike allocation, name checking passes over a row with an empty number instead of throwing.
    EXPECT_FALSE(collectionNameTaken(collections, "Leeg", 800, 999)) << "a row without a number is not compared";
}
