// Size classes, the placement arithmetic and the rectangle copies of the composition.
#include "wallpaper/canvas_copy.h"
#include "wallpaper/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace tolvan {

void PrintTo(const Rect &r, std::ostream *os) { *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")"; }
void PrintTo(const Size &s, std::ostream *os) { *os << s.width << " x " << s.height; }

namespace {

struct ClassCase {
    int width;
    int height;
    SizeClass expected;
};

TEST(SizeClass, FollowsWidthAndRatioBoundaries)
{
    const std::vector<ClassCase> cases{
        {299, 100, SizeClass::Tile},       // below 300: tiled whatever its ratio
        {299, 10, SizeClass::Tile},
        {300, 200, SizeClass::Normal},     // exactly 300 is not a tile
        {300, 125, SizeClass::Normal},     // 300 / 125 = 2.4 exactly
        {300, 100, SizeClass::Panorama},
        {2400, 1000, SizeClass::Normal},   // ratio exactly 2.4 is not a panorama
        {12, 5, SizeClass::Tile},
        {1200, 500, SizeClass::Normal},    // 2.4 again, from other numbers
        {2401, 1000, SizeClass::Panorama},
        {3000, 1000, SizeClass::Panorama},
        {300, 0, SizeClass::Normal},       // ratio cannot be computed
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyPicture(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST(SizeClass, SecondPictureMustBeWiderThan300AndBelowRatio24)
{
    struct Case {
        int width;
        int height;
        bool accepted;
    };
    const std::vector<Case> cases{
        {300, 200, false}, // a normal picture, but not wider than 300
        {301, 200, true},
        {2400, 1000, false}, // ratio exactly 2.4
        {2399, 1000, true},
        {200, 150, false},
        {301, 0, false},
        {1600, 1200, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qualifiesAsSecondPicture(c.width, c.height), c.accepted) << c.width << " x " << c.height;
}

TEST(PlacementArithmetic, HalvesRoundToEven)
{
    EXPECT_EQ(halfDifference(85), 42);
    EXPECT_EQ(halfDifference(87), 44);
    EXPECT_EQ(halfDifference(61), 30);
    EXPECT_EQ(halfDifference(63), 32);
    EXPECT_EQ(halfDifference(-85), -42);
    EXPECT_EQ(scaledSide(1600, 1200, 1024), 1365);
    EXPECT_EQ(scaledSide(5, 0, 7), 0);
}

TEST(PlacementArithmetic, TileCountsAreNearestQuotients)
{
    EXPECT_EQ(tileCounts(1280, 1024, 250, 180).columns, 5);
    EXPECT_EQ(tileCounts(1280, 1024, 250, 180).rows, 6);
    EXPECT_EQ(tileCounts(1280, 1024, 290, 200).columns, 4);  // 4.41 rounds down
    EXPECT_EQ(tileCounts(1000, 1000, 400, 400).columns, 2);  // 2.5 goes to the even 2
    EXPECT_EQ(tileCounts(1400, 1000, 400, 400).columns, 4);  // 3.5 goes to the even 4
}

struct PlanCase {
    const char *name;
    Placement placement;
    int width;
    int height;
    int monitorWidth;
    int monitorHeight;
    Size resized;
    Rect source;
    Rect target;
};

TEST(PlacementPlan, OneMonitorCases)
{
    const std::vector<PlanCase> cases{
        {"centre 4:3 on 5:4", Placement::Centreren, 1600, 1200, 1280, 1024, {1280, 960}, {0, 0, 1280, 960}, {0, 32, 1280, 992}},
        {"crop 4:3 on 5:4", Placement::Overlappend, 1600, 1200, 1280, 1024, {1365, 1024}, {42, 0, 1322, 1024}, {0, 0, 1280, 1024}},
        {"centre monitor ratio", Placement::Centreren, 1000, 800, 1280, 1024, {1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"crop monitor ratio", Placement::Overlappend, 1000, 800, 1280, 1024, {1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"centre square", Placement::Centreren, 1000, 1000, 1280, 1024, {1024, 1024}, {0, 0, 1024, 1024}, {128, 0, 1152, 1024}},
        {"crop square", Placement::Overlappend, 1000, 1000, 1280, 1024, {1280, 1280}, {0, 128, 1280, 1152}, {0, 0, 1280, 1024}},
        {"centre wide", Placement::Centreren, 2000, 1000, 1280, 1024, {1280, 640}, {0, 0, 1280, 640}, {0, 192, 1280, 832}},
        {"centre half row to even (31.5)", Placement::Centreren, 1600, 1200, 1280, 1023, {1280, 960}, {0, 0, 1280, 960}, {0, 32, 1280, 992}},
        {"centre half row to even (30.5)", Placement::Centreren, 1600, 1200, 1280, 1021, {1280, 960}, {0, 0, 1280, 960}, {0, 30, 1280, 990}},
        {"fill", Placement::Vullend, 640, 480, 1280, 1024, {1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"one-row picture", Placement::Centreren, 5000, 1, 1280, 1024, {1280, 0}, {0, 0, 1280, 0}, {0, 512, 1280, 512}},
    };
    for (const auto &c : cases) {
        const PlacementPlan plan = planOnMonitor(c.placement, c.width, c.height, c.monitorWidth, c.monitorHeight, 0);
        EXPECT_EQ(plan.resized, c.resized) << c.name;
        EXPECT_EQ(plan.source, c.source) << c.name;
        EXPECT_EQ(plan.target, c.target) << c.name;
        EXPECT_FALSE(plan.duplicate.has_value()) << c.name;
    }
}

TEST(PlacementPlan, DuplicatesAndSecondMonitor)
{
    // Centreren: the same rectangle moved one monitor width to the right.
    auto plan = planOnMonitor(Placement::Centreren, 1000, 1000, 1280, 1024, 0, 1680);
    EXPECT_EQ(plan.target, (Rect{128, 0, 1152, 1024}));
    EXPECT_EQ(plan.duplicate, (Rect{1408, 0, 2432, 1024}));

    // Vullend and Overlappend: the second monitor's width at the first monitor's height.
    plan = planOnMonitor(Placement::Vullend, 1600, 1200, 1280, 1024, 0, 1680);
    EXPECT_EQ(plan.duplicate, (Rect{1280, 0, 2960, 1024}));
    plan = planOnMonitor(Placement::Overlappend, 1600, 1200, 1280, 1024, 0, 1680);
    EXPECT_EQ(plan.source, (Rect{42, 0, 1322, 1024}));
    EXPECT_EQ(plan.duplicate, (Rect{1280, 0, 2960, 1024}));

    // A second picture placed by the second monitor's own ratio, at its left edge.
    plan = planOnMonitor(Placement::Centreren, 1600, 1200, 1680, 1050, 1280);
    EXPECT_EQ(plan.resized, (Size{1400, 1050}));
    EXPECT_EQ(plan.target, (Rect{1420, 0, 2820, 1050}));
    plan = planOnMonitor(Placement::Overlappend, 1600, 1200, 1680, 1050, 1280);
    EXPECT_EQ(plan.resized, (Size{1680, 1260}));
    EXPECT_EQ(plan.source, (Rect{0, 105, 1680, 1155}));
    EXPECT_EQ(plan.target, (Rect{1280, 0, 2960, 1050}));
}

TEST(PlacementPlan, PanoramaFillsBothMonitors)
{
    // Canvas flatter than the picture: full height, columns cropped.
    auto plan = planPanorama(3000, 1000, 2960, 1050);
    EXPECT_EQ(plan.resized, (Size{3150, 1050}));
    EXPECT_EQ(plan.source, (Rect{95, 0, 3055, 1050}));
    EXPECT_EQ(plan.target, (Rect{0, 0, 2960, 1050}));
    // Canvas wider than the picture: full width, rows cropped.
    plan = planPanorama(2500, 1000, 3840, 1080);
    EXPECT_EQ(plan.resized, (Size{3840, 1536}));
    EXPECT_EQ(plan.source, (Rect{0, 228, 3840, 1308}));
}

// A bitmap whose pixel (x, y) holds x in blue and y in green.
Bitmap numbered(int width, int height)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            b.row(y)[x * 3] = static_cast<std::uint8_t>(x);
            b.row(y)[x * 3 + 1] = static_cast<std::uint8_t>(y);
            b.row(y)[x * 3 + 2] = 1;
        }
    return b;
}

// Source column of each target column in row `y`, or -1 where the target was not written.
std::vector<int> columnsOfRow(const Bitmap &b, int y)
{
    std::vector<int> out;
    for (int x = 0; x < b.width(); ++x)
        out.push_back(b.row(y)[x * 3 + 2] == 1 ? b.row(y)[x * 3] : -1);
    return out;
}

TEST(CanvasCopy, OneToOneCopyIsClippedAtEveryEdge)
{
    const Bitmap from = numbered(4, 3);
    Bitmap to(5, 2);
    // Two columns hang over the left edge, one over the right; one row over the bottom.
    copyRect(from, {0, 0, 4, 3}, to, {-2, 0, 2, 3});
    EXPECT_EQ(columnsOfRow(to, 0), (std::vector<int>{2, 3, -1, -1, -1}));
    copyRect(from, {0, 0, 4, 3}, to, {3, -1, 7, 2});
    EXPECT_EQ(columnsOfRow(to, 0), (std::vector<int>{2, 3, -1, 0, 1}));
    EXPECT_EQ(to.row(0)[3 * 3 + 1], 1); // row 1 of the source landed on row 0
    EXPECT_EQ(to.row(1)[4 * 3 + 1], 2);
}

TEST(CanvasCopy, SourceOutsideThePictureLeavesTheTarget)
{
    const Bitmap from = numbered(3, 1);
    Bitmap to(4, 1);
    copyRect(from, {1, 0, 5, 1}, to, {0, 0, 4, 1});
    EXPECT_EQ(columnsOfRow(to, 0), (std::vector<int>{1, 2, -1, -1}));
}

TEST(CanvasCopy, StretchTakesThePixelUnderEachCentre)
{
    struct Case {
        int sourceWidth;
        int targetWidth;
        std::vector<int> columns;
    };
    const std::vector<Case> cases{
        {2, 3, {0, 1, 1}},       // centres at 1/3, 1, 5/3 source pixels
        {3, 2, {0, 2}},          // centres at 0.75 and 2.25
        {4, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
        {3, 3, {0, 1, 2}},       // equal size: one to one
        {5, 1, {2}},
    };
    for (const auto &c : cases) {
        const Bitmap from = numbered(c.sourceWidth, 1);
        Bitmap to(c.targetWidth, 1);
        copyRect(from, {0, 0, c.sourceWidth, 1}, to, {0, 0, c.targetWidth, 1});
        EXPECT_EQ(columnsOfRow(to, 0), c.columns) << c.sourceWidth << " -> " << c.targetWidth;
    }
    // Rows follow the same rule; a sub-rectangle keeps its offset.
    const Bitmap from = numbered(6, 4);
    Bitmap to(3, 2);
    copyRect(from, {2, 1, 5, 3}, to, {0, 0, 3, 1});
    EXPECT_EQ(columnsOfRow(to, 0), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(to.row(0)[1], 2); // row centre 1 of 2 rows -> source row 1 + 1
    EXPECT_EQ(columnsOfRow(to, 1), (std::vector<int>{-1, -1, -1}));
}

} // namespace
} // namespace tolvan
