/*
 * Tests for switching collections and pictures on and off. Picture states come in pairs: "0" and
 * "1" for a picture off or on in a switched-on collection, "2" and "3" for the same in a
 * switched-off one, and the switches tested here leave "4" and "5" alone. clickCollectionFlag
 * flips a collection's Active cell and moves its pictures between the pairs. It keeps the
 * collection on when switching it off would leave no switched-on picture in any switched-on
 * collection.
 */
#include "collections/collection_switching.h"
#include "collections_test_support.h"

#include <gtest/gtest.h>

using namespace tolvan;
using namespace tolvan::testing_support;

namespace {

// Reads the state column of every row, in table order.
std::vector<std::string> states(const Table &images) { return columnOf(images, ImageColumn::State); }

} // namespace

TEST(CollectionFlag, OffAndOnAgainRestoresEveryPictureAndLeavesMissingOnesAlone)
{
    Table collections = collectionsOf({{"1", "004", "Bloemen"}, {"1", "901", "Eigen"}});
    Table images = imagesOf({
        {"a", "901", "A", "", "", "0"},
        {"b", "004", "B", "", "", "1"},
        {"c", "901", "C", "", "", "1"},
        {"d", "901", "D", "", "", "4"},
        {"e", "901", "E", "", "", "5"},
    });
    const Table before = images;

    // Switching 901 off moves 0 to 2 and 1 to 3, leaves 4 and 5, and leaves the 004 picture as it
    // is.
    EXPECT_EQ(clickCollectionFlag(collections, 1, images), FlagClick::SwitchedOff);
    EXPECT_EQ(collections.cell(1, CollectionColumn::Active), "0");
    EXPECT_EQ(states(images), (std::vector<std::string>{"2", "1", "3", "4", "5"}));

    EXPECT_EQ(clickCollectionFlag(collections, 1, images), FlagClick::SwitchedOn);
    EXPECT_EQ(collections.cell(1, CollectionColumn::Active), "1");
    // Switching on again moves 2 and 3 back, giving exactly the starting table.
    EXPECT_EQ(images, before);
}

TEST(CollectionFlag, TheLastCollectionWithASwitchedOnPictureStaysOn)
{
    // A holds switched-on pictures; B only switched-off ones.
    Table collections = collectionsOf({{"1", "004", "A"}, {"1", "005", "B"}});
    Table images = imagesOf({
        {"a1", "004", "", "", "", "1"},
        {"a2", "004", "", "", "", "0"},
        {"b1", "005", "", "", "", "0"},
    });
    // A's a1 is the only picture in state "1", so switching A off is refused and nothing changes.
    EXPECT_EQ(clickCollectionFlag(collections, 0, images), FlagClick::KeptOn);
    EXPECT_EQ(collections.cell(0, CollectionColumn::Active), "1");
    EXPECT_EQ(states(images), (std::vector<std::string>{"1", "0", "0"}));

    // B holds no picture in state "1", so it may go off; b1 moves from 0 to 2.
    EXPECT_EQ(clickCollectionFlag(collections, 1, images), FlagClick::SwitchedOff);
    EXPECT_EQ(collections.cell(1, CollectionColumn::Active), "0");
    EXPECT_EQ(states(images), (std::vector<std::string>{"1", "0", "2"}));
}

TEST(CollectionFlag, ASwitchedOnPictureCountsOnlyInASwitchedOnCollection)
{
    // C is off but still lists a picture in state "1" (as a missing-file check can leave
    // it); it does not keep A switchable.
    Table collections = collectionsOf({{"1", "004", "A"}, {"0", "006", "C"}});
    Table images = imagesOf({{"a", "004", "", "", "", "1"}, {"c", "006", "", "", "", "1"}});
    // With C off, a is the only switched-on picture that counts, so A stays on.
    EXPECT_EQ(clickCollectionFlag(collections, 0, images), FlagClick::KeptOn);
    EXPECT_EQ(collections.cell(0, CollectionColumn::Active), "1");
}

TEST(CollectionFlag, ARowWithoutANameChangesNothing)
{
    Table collections = collectionsOf({{"1", "004", "A"}, {"0", "005", ""}});
    Table images = imagesOf({{"a", "004", "", "", "", "1"}, {"b", "005", "", "", "", "2"}});
    const Table collectionsBefore = collections;
    const Table imagesBefore = images;
    // Row 1 has an empty name and row 7 lies outside the table; both leave everything unchanged.
    EXPECT_EQ(clickCollectionFlag(collections, 1, images), FlagClick::Unchanged);
    EXPECT_EQ(clickCollectionFlag(collections, 7, images), FlagClick::Unchanged);
    EXPECT_EQ(collections, collectionsBefore);
    EXPECT_EQ(images, imagesBefore);
}

TEST(CollectionFlag, CascadeMovesOnlyTheGivenCollection)
{
    Table images = imagesOf({{"a", "004", "", "", "", "1"}, {"b", "0040", "", "", "", "1"}, {"c", "004", "", "", "", "0"}});
    // The number must match the whole cell, so "0040" is untouched; off moves 1 to 3 and 0 to 2.
    CascadeCollectionState(images, "004", 0);
    EXPECT_EQ(states(images), (std::vector<std::string>{"3", "1", "2"}));
    CascadeCollectionState(images, "004", 0); // already off: stays
    EXPECT_EQ(states(images), (std::vector<std::string>{"3", "1", "2"}));
    // On moves 3 back to 1 and 2 back to 0.
    CascadeCollectionState(images, "004", 1);
    EXPECT_EQ(states(images), (std::vector<std::string>{"1", "1", "0"}));
}

TEST(PictureState, ClickMovesWithinItsPairAndKeepsTheLastSwitchedOnPicture)
{
    const struct {
        const char *state;
        int switchedOn;
        const char *expected;
    } cases[] = {
        {"0", 0, "1"}, {"0", 5, "1"}, {"1", 1, "1"}, {"1", 2, "0"}, {"2", 1, "3"},
        {"3", 1, "2"}, {"4", 3, "4"}, {"5", 3, "5"}, {"", 3, ""},
    };
    // Each case gives the state and the count of switched-on pictures: 1 stays with a count of 1
    // but goes to 0 with 2, 2 and 3 swap whatever the count, and 4, 5 and empty text stay.
    for (const auto &c : cases)
        EXPECT_EQ(clickedPictureState(c.state, c.switchedOn), c.expected) << c.state << " with " << c.switchedOn;
}

TEST(PictureState, CountAndSetWorkOnTheWholeTable)
{
    Table images = imagesOf({{"a", "004", "", "", "", "1"},
                             {"b", "901", "", "", "", "1"},
                             {"a", "901", "", "", "", "5"},
                             {"c", "901", "", "", "", "3"}});
    // Only the two rows in state "1" count; 5 and 3 do not.
    EXPECT_EQ(countSwitchedOnPictures(images), 2);
    // Both rows with id "a" are set, including the one in another collection.
    setPictureState(images, "a", "0");
    EXPECT_EQ(states(images), (std::vector<std::string>{"0", "1", "0", "3"}));
    EXPECT_EQ(countSwitchedOnPictures(images), 1);
}
