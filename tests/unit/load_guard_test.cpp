/*
 * Tests the load display pieces: label text and half-to-even rounding, LoadGuard's five-sample
 * history and its labels, LoadGraph's framed 122 x 52 image with bars that scroll left, and the
 * threshold line's placement and bitmap. Pixel checks read the image directly, with barInColumn
 * measuring a column from row 50 upward.
 */
#include "schedule/load_graph.h"
#include "schedule/load_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tolvan {
namespace {

// Height of the blue bar standing on row 50 of a column; -1 when the column is not
// a clean bar (blue above white, nothing else).
int barInColumn(const QImage &graph, int x)
{
    // The count climbs from row 50 and stops at the first pixel that is not kBar. Every row above
    // must then be kBackground. For example, a bar of 19 means rows 32 to 50 are kBar and rows 1
    // to 31 are background. Row 0 is the frame and is never read.
    int height = 0;
    for (int y = 50; y >= 1 && graph.pixel(x, y) == LoadGraph::kBar; --y)
        ++height;
    for (int y = 50 - height; y >= 1; --y)
        if (graph.pixel(x, y) != LoadGraph::kBackground)
            return -1;
    return height;
}

TEST(LoadLabelTest, ThreeDigitsAndPercent)
{
    struct Case {
        std::int64_t value;
        const char *text;
    };
    for (const Case &c : std::vector<Case>{{0, "000 %"}, {7, "007 %"}, {45, "045 %"}, {100, "100 %"}})
        EXPECT_EQ(loadLabelText(c.value), c.text);
}

// Halves go to the even neighbour (37.5 → 38, 36.5 → 36, 0.5 → 0). Values below 0 and NaN give 0,
// and values above 100 give 100.
TEST(LoadLabelTest, RoundingIsToEvenAndKeptInRange)
{
    struct Case {
        long double percent;
        std::int64_t rounded;
    };
    const std::vector<Case> cases = {
        {37.5L, 38}, {36.5L, 36}, {12.5L, 12}, {0.5L, 0}, {99.5L, 100}, {37.50000000000001L, 38},
        {36.49999999999999L, 36}, {-3.0L, 0}, {104.2L, 100},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(roundLoad(c.percent), c.rounded) << static_cast<double>(c.percent);
    // The sum of two usages as doubles lands just beside the half.
    EXPECT_EQ(roundLoad((0.30L * 100 + 0.45L * 100) / 2), 38);
    // The same sum computed in long double and in double must both give 38.
    EXPECT_EQ(roundLoad((0.30 * 100 + 0.45 * 100) / 2.0), 38);
}

TEST(LoadGuardTest, HistoryAndAverage)
{
    LoadGuard guard;
    // A fresh guard shows a bare "0", not the "000 %" format used once samples exist.
    EXPECT_EQ(guard.Label4(), "0");
    EXPECT_EQ(guard.Label24(), "0");

    guard.sample(50);
    // The one sample of 50 is averaged with four empty slots: 50 / 5 = 10.
    EXPECT_EQ(guard.average(), 10);
    EXPECT_EQ(guard.Label24(), "010 %");

    LoadGuard busy;
    for (long double load : {100.0L, 100.0L, 100.0L, 100.0L, 0.0L})
        busy.sample(load);
    // The history lists the newest sample first.
    EXPECT_EQ(busy.history(), (std::array<int, 5>{0, 100, 100, 100, 100}));
    EXPECT_EQ(busy.average(), 80);
    EXPECT_EQ(busy.Label24(), "080 %");
    // Label4 shows the newest sample (0), while Label24 shows the five-slot average (80).
    EXPECT_EQ(busy.Label4(), "000 %");

    busy.sample(37.5L); // 38 pushes the oldest 100 out: (38+0+100+100+100)/5 = 67.6
    EXPECT_EQ(busy.history(), (std::array<int, 5>{38, 0, 100, 100, 100}));
    // 67.6 rounds to 68.
    EXPECT_EQ(busy.Label24(), "068 %");
    EXPECT_EQ(busy.Label4(), "038 %");
}

TEST(LoadGraphTest, FrameOnWhite)
{
    const LoadGraph graph;
    const QImage &image = graph.image();
    // The image is 122 pixels wide, but the frame ends at column 120, so column 121 stays
    // background.
    ASSERT_EQ(image.size(), QSize(122, 52));
    for (int y = 0; y < 52; ++y) {
        for (int x = 0; x < 122; ++x) {
            const bool frame = x <= 120 && (x == 0 || x == 120 || y == 0 || y == 51);
            ASSERT_EQ(image.pixel(x, y), frame ? LoadGraph::kFrame : LoadGraph::kBackground) << x << "," << y;
        }
    }
}

TEST(LoadGraphTest, BarsScrollOnePixelPerSample)
{
    LoadGraph graph;
    graph.addSample(100);   // 50 pixels
    graph.addSample(0);     // none: the old foot must not stay in column 119
    // Bar height is half the load: 37.5 / 2 = 18.75, giving 19.
    graph.addSample(37.5L); // round(18.75) = 19
    const QImage &image = graph.image();
    // The newest sample sits in column 119, and each earlier one is one column further left.
    EXPECT_EQ(barInColumn(image, 119), 19);
    EXPECT_EQ(barInColumn(image, 118), 0);
    EXPECT_EQ(barInColumn(image, 117), 50);
    EXPECT_EQ(barInColumn(image, 116), 0);
    EXPECT_EQ(image.pixel(119, 0), LoadGraph::kFrame);
    EXPECT_EQ(image.pixel(119, 51), LoadGraph::kFrame);
    EXPECT_EQ(image.pixel(120, 30), LoadGraph::kFrame);
    EXPECT_EQ(image.pixel(0, 30), LoadGraph::kFrame);
    EXPECT_EQ(image.pixel(121, 30), LoadGraph::kBackground);

    // 130 samples: the last 119 fill columns 1 to 119, newest on the right.
    std::vector<int> heights;
    for (int i = 0; i < 130; ++i) {
        const int load = (i * 37) % 101;
        graph.addSample(load);
        heights.push_back(LoadGraph::barHeight(load));
    }
    // Column x holds new sample 10 + x: column 119 holds sample 129, the newest, and column 1
    // holds sample 11. The three earlier samples have scrolled out.
    for (int x = 1; x <= 119; ++x)
        ASSERT_EQ(barInColumn(image, x), heights[static_cast<std::size_t>(130 - 120 + x)]) << "column " << x;
    for (int y = 0; y < 52; ++y)
        ASSERT_EQ(image.pixel(0, y), LoadGraph::kFrame);
}

TEST(LoadGraphTest, BarHeightIsHalfTheLoadRoundedToEven)
{
    struct Case {
        long double load;
        int height;
    };
    // 1 → 0.5 → 0, 3 → 1.5 → 2 and 5 → 2.5 → 2 show even rounding, and 140 is capped at 50.
    for (const Case &c : std::vector<Case>{{0, 0}, {1, 0}, {3, 2}, {5, 2}, {37.5L, 19}, {99, 50}, {100, 50}, {140, 50}})
        EXPECT_EQ(LoadGraph::barHeight(c.load), c.height) << static_cast<double>(c.load);
}

TEST(ThresholdLineTest, PlacementAndBitmap)
{
    struct Case {
        int threshold;
        int top;
    };
    // Graph top 10: row 50 of the graph is at 60; 27 / 2 = 13.5 rounds to the even 14.
    for (const Case &c : std::vector<Case>{{50, 35}, {25, 48}, {27, 46}, {0, 60}, {100, 10}, {90, 15}}) {
        // The top is the graph top plus 50, minus half the threshold rounded to even. For example,
        // 90 gives 10 + 50 − 45 = 15, and 25 gives 12.5 → 12, so 48.
        const ThresholdLinePlacement placement = placeThresholdLine(10, c.threshold, true);
        EXPECT_EQ(placement.top, c.top) << c.threshold;
        EXPECT_TRUE(placement.visible);
    }
    // The last argument only decides visibility.
    EXPECT_FALSE(placeThresholdLine(10, 90, false).visible);

    const QImage line = makeThresholdLine();
    ASSERT_EQ(line.size(), QSize(122, 1));
    // Columns 0 to 118 carry 0xFFFF0000, and columns 119 to 121 are kBackground.
    for (int x = 0; x < 122; ++x)
        EXPECT_EQ(line.pixel(x, 0), x < 119 ? 0xFFFF0000u : LoadGraph::kBackground) << x;
}

} // namespace
} // namespace tolvan
