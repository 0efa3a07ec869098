/*
 * Tests picture selection. RandomGenerator is a 32-bit linear congruential generator whose draw
 * first advances the seed and then scales it to below the bound. RotationList gathers the ids of
 * rows in state "1", and loadStopsChange gates a change on the load label. selectNextPicture ties
 * these together: it checks the load gate, rebuilds the rotation, and then chooses either
 * sequentially or at random. Most expected values are traced by hand from seed 0, so any change to
 * the multiplier, the increment or the order of draws shows up at once.
 */
#include "wallpaper/change_selection.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tolvan {
namespace {

// Builds an images table with one row per state; each id ends in its row number so ids differ, and
// every row is in collection "001".
Table imagesWithStates(const std::vector<std::string> &states)
{
    Table images = makeImagesTable();
    images.setRowCount(static_cast<int>(states.size()));
    for (int row = 0; row < static_cast<int>(states.size()); ++row) {
        images.setCell(row, ImageColumn::Id, "091214001000" + std::to_string(row));
        images.setCell(row, ImageColumn::Collection, "001");
        images.setCell(row, ImageColumn::State, states[static_cast<std::size_t>(row)]);
    }
    return images;
}

TEST(RandomGeneratorTest, DrawsFollowTheLinearCongruence)
{
    RandomGenerator generator(0);
    // First draw from seed 0: the seed becomes 1, so any bound gives 0.
    EXPECT_EQ(generator.draw(1000), 0u);
    EXPECT_EQ(generator.seed(), 1u);
    // Second draw: seed 134775814, whose top 32 bits of seed * n reach 1 at n = 32.
    RandomGenerator copy = generator;
    // The copy continues from the same seed, so both make the same second draw with different
    // bounds: 134,775,814 × 31 = 4,178,050,234 is below 2^32 and gives 0, while × 32 =
    // 4,312,826,048 is above it and gives 1.
    EXPECT_EQ(generator.draw(31), 0u);
    EXPECT_EQ(copy.draw(32), 1u);
    EXPECT_EQ(generator.seed(), 134775814u);
    // The seed wraps modulo 2^32.
    RandomGenerator wrapping(0xFFFFFFFFu);
    wrapping.draw(1);
    // The expected seed is computed in 64 bits and then truncated, which is the wrap the generator
    // must reproduce in 32 bits.
    EXPECT_EQ(wrapping.seed(), static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1ull));
}

TEST(RandomGeneratorTest, DrawsStayBelowTheBoundAndCoverIt)
{
    RandomGenerator generator(12345);
    std::set<std::uint32_t> seen;
    // 5,000 draws below 7 must stay under 7 and reach all seven values.
    for (int i = 0; i < 5000; ++i) {
        const std::uint32_t value = generator.draw(7);
        ASSERT_LT(value, 7u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(generator.draw(0), 0u); // a bound of 0 is taken as 1
}

TEST(RandomGeneratorTest, SharedGeneratorIsSeededFromEntropy)
{
    std::set<std::uint32_t> seeds;
    // Four entropy seeds must not all be equal; identical seeds would mean a fixed seed.
    for (int i = 0; i < 4; ++i)
        seeds.insert(entropySeed());
    EXPECT_GT(seeds.size(), 1u);
    RandomGenerator &shared = RandomGenerator::shared();
    // shared() returns one object each time, so a seed set through one reference is seen through
    // the next.
    EXPECT_EQ(&shared, &RandomGenerator::shared());
    shared.setSeed(77);
    EXPECT_EQ(RandomGenerator::shared().seed(), 77u);
}

TEST(RotationListTest, KeepsStateOneIdsInTableOrder)
{
    RotationList rotation;
    const Table images = imagesWithStates({"1", "0", "1"});
    // Of states 1, 0, 1 only rows 0 and 2 enter, in table order, and the return value is their
    // count.
    EXPECT_EQ(rotation.Imagelist(images), 2);
    ASSERT_EQ(rotation.rowCount(), 2);
    EXPECT_EQ(rotation.id(0), images.cell(0, ImageColumn::Id));
    EXPECT_EQ(rotation.id(1), images.cell(2, ImageColumn::Id));
    EXPECT_EQ(rotation.grid().columnCount(), 1);

    // Other states ("2" to "5") never enter; a rebuild shrinks the list.
    EXPECT_EQ(rotation.Imagelist(imagesWithStates({"2", "3", "1", "4", "5"})), 1);
    EXPECT_EQ(rotation.rowCount(), 1);
}

TEST(RotationListTest, NoActivePictureLeavesOneRowAndNothingToChoose)
{
    RotationList rotation;
    rotation.Imagelist(imagesWithStates({"1", "1"}));
    // Rebuilding with no state-"1" row empties the ids, but the grid keeps one row. rowCount is
    // therefore 1 while pictureCount is 0, and pictureCount is what shows there is nothing to
    // choose.
    EXPECT_EQ(rotation.Imagelist(imagesWithStates({"0", "4"})), 0);
    EXPECT_EQ(rotation.rowCount(), 1);
    EXPECT_EQ(rotation.pictureCount(), 0);
}

TEST(LoadGateTest, ReadsTheFirstThreeCharacters)
{
    struct Case {
        std::string label;
        int limit;
        bool stops;
    };
    // Only the first three characters are read as a number ("1000 %" reads as 100), and text that
    // is not a number reads as 0. A load equal to the limit stops the change (95 at 95). A limit
    // of 100 stops none of these cases, even at 100 %, and a limit of 0 stops even unreadable
    // text.
    const std::vector<Case> cases = {
        {"095 %", 90, true},  {"095 %", 96, false}, {"095 %", 95, true}, {"100 %", 100, false},
        {"099 %", 100, false}, {"0", 0, true},      {"0", 1, false},     {"000 %", 0, true},
        {"abc", 1, false},     {"", 1, false},      {"x", 0, true},      {"1000 %", 100, false}, {"100 %", 99, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(loadStopsChange(c.label, c.limit), c.stops) << c.label << " limit " << c.limit;
    EXPECT_EQ(loadFromLabel("045 %"), 45);
    EXPECT_EQ(loadFromLabel("1000 %"), 100);
    EXPECT_EQ(loadFromLabel("n/a"), 0);
}

TEST(SequentialChoiceTest, StepsAndWraps)
{
    struct Case {
        int last;
        int count;
        bool stepOfTwo;
        int expected;
    };
    // The next index is last + 1, or last + 2 with a step of two. A result at or past count, or a
    // negative last, gives 0 instead of a remainder: 4 + 2 = 6 of 5 gives 0, not 1. INT_MAX with a
    // step of two must give 0 without overflowing.
    const std::vector<Case> cases = {
        {0, 5, false, 1}, {1, 5, false, 2}, {2, 5, false, 3}, {3, 5, false, 4}, {4, 5, false, 0},
        {0, 5, true, 2},  {2, 5, true, 4},  {4, 5, true, 0},  {3, 5, true, 0},  {9, 5, false, 0},
        {0, 1, false, 0}, {0, 1, true, 0},  {-1, 5, false, 0}, {-7, 5, true, 0},
        {2147483647, 5, true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseSequentialIndex(c.last, c.count, c.stepOfTwo), c.expected)
            << c.last << " of " << c.count << (c.stepOfTwo ? " step two" : " step one");
}

TEST(SelectNextPictureTest, SequentialStepDependsOnMonitorsAndChoice)
{
    const Table images = imagesWithStates({"1", "1", "1", "1", "1"});
    struct Case {
        int monitors;
        bool different;
        int expected;
    };
    // With last index 1 of 5, the step of two (giving 3) is taken only with more than one monitor
    // and different pictures per monitor; otherwise the step is one (giving 2).
    const std::vector<Case> cases = {{1, true, 2}, {2, true, 3}, {2, false, 2}, {3, true, 3}, {1, false, 2}};
    for (const Case &c : cases) {
        RotationList rotation;
        RandomGenerator generator(0);
        SelectionInput input;
        input.loadLabel = "0";
        input.lastIndex = "1";
        input.settings = {ChangeOrder::Sequential, c.monitors, c.different};
        const Selection selection = selectNextPicture(input, images, rotation, generator);
        ASSERT_EQ(selection.outcome, SelectionOutcome::Chosen);
        EXPECT_EQ(selection.index, c.expected) << c.monitors << " monitors";
        EXPECT_EQ(selection.id, images.cell(c.expected, ImageColumn::Id));
        EXPECT_EQ(generator.seed(), 0u); // sequential order draws nothing
    }
}

TEST(SelectNextPictureTest, FirstRandomChangeAfterSeedZero)
{
    struct Case {
        int active;
        int inactive;
        int expected;
    };
    // k = 0 whatever the images table's size, then one draw below N.
    const std::vector<Case> cases = {{1, 0, 0}, {5, 40, 0}, {31, 3, 0}, {32, 0, 1}, {32, 500, 1}};
    // The second draw comes from seed 134,775,814, so N ≤ 31 gives 0 and N = 32 gives 1. Inactive
    // rows only shift the table row, which is why the id is read at inactive + index.
    for (const Case &c : cases) {
        std::vector<std::string> states(static_cast<std::size_t>(c.inactive), "0");
        states.insert(states.end(), static_cast<std::size_t>(c.active), "1");
        const Table images = imagesWithStates(states);
        RotationList rotation;
        RandomGenerator generator(0);
        SelectionInput input;
        input.loadLabel = "0";
        input.lastIndex = "garbage"; // random order does not read it
        const Selection selection = selectNextPicture(input, images, rotation, generator);
        ASSERT_EQ(selection.outcome, SelectionOutcome::Chosen);
        EXPECT_EQ(selection.index, c.expected) << c.active << " active";
        EXPECT_EQ(selection.id, images.cell(c.inactive + c.expected, ImageColumn::Id));
        EXPECT_EQ(generator.seed(), 134775814u) << "exactly two draws";
    }
}

TEST(SelectNextPictureTest, RandomKeepsTheLastOfKPlusOneDraws)
{
    // A seed whose first draw gives k > 0, so that several draws below N follow and
    // only the last of them counts.
    RandomGenerator probe(0x80000000u);
    // The probe repeats chooseRandomIndex by hand: one draw below 10 gives k, then come k + 1
    // draws below 1000, of which only the last is kept. Ending on the same seed proves no extra
    // draw was made.
    const std::uint32_t k = probe.draw(10);
    ASSERT_GT(k, 0u);
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i <= k; ++i)
        last = probe.draw(1000);

    RandomGenerator generator(0x80000000u);
    EXPECT_EQ(chooseRandomIndex(generator, 10, 1000), static_cast<int>(last));
    EXPECT_EQ(generator.seed(), probe.seed());
}

TEST(SelectNextPictureTest, StopsWithoutTouchingAnything)
{
    const Table images = imagesWithStates({"1", "1", "1"});
    RotationList rotation;
    rotation.Imagelist(imagesWithStates({"1"}));
    RandomGenerator generator(5);

    SelectionInput input;
    input.loadLabel = "095 %";
    input.loadLimit = 90;
    // The load gate runs first, so the rotation keeps its single row and the generator keeps its
    // seed.
    EXPECT_EQ(selectNextPicture(input, images, rotation, generator).outcome, SelectionOutcome::LoadTooHigh);
    EXPECT_EQ(rotation.rowCount(), 1) << "the gate comes before the rebuild";
    EXPECT_EQ(generator.seed(), 5u);

    input.loadLimit = 96;
    input.settings.order = ChangeOrder::Sequential;
    // "1x" is not a whole number, so sequential order has no last index to step from.
    input.lastIndex = "1x";
    EXPECT_EQ(selectNextPicture(input, images, rotation, generator).outcome, SelectionOutcome::InvalidIndex);

    input.settings.order = ChangeOrder::Random;
    // Without a state-"1" row there is nothing to choose, and no draw is made.
    EXPECT_EQ(selectNextPicture(input, imagesWithStates({"0", "2"}), rotation, generator).outcome,
              SelectionOutcome::NothingToChoose);
    EXPECT_EQ(generator.seed(), 5u);
}

TEST(IndexTextTest, AcceptsWholeNumbersOnly)
{
    EXPECT_EQ(parseIndexText("0"), 0);
    // Leading whitespace and a sign are accepted; trailing characters, decimals, empty text and a
    // value too large for the result are refused.
    EXPECT_EQ(parseIndexText(" 12"), 12);
    EXPECT_EQ(parseIndexText("-3"), -3);
    EXPECT_EQ(parseIndexText("+4"), 4);
    EXPECT_FALSE(parseIndexText(""));
    EXPECT_FALSE(parseIndexText("1.5"));
    EXPECT_FALSE(parseIndexText("12 "));
    EXPECT_FALSE(parseIndexText("99999999999"));
}

} // namespace
} // namespace tolvan
