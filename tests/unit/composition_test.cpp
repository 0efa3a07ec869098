// The composed canvas, checked pixel by pixel.
//
// Most cases hand the composition a scaler that writes each resized pixel's own coordinates
// into it (x in blue and the low half of red, y in green and the high half of red), so that
// every canvas pixel tells which pixel of which resized picture landed there. One case runs
// the real SmoothResize.
#include "wallpaper/composition.h"
#include "wallpaper/picture_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// One recorded resize request, holding the source size and the size asked for, compared field by
// field.
struct ResizeCall {
    int sourceWidth;
    int sourceHeight;
    int targetWidth;
    int targetHeight;
    bool operator==(const ResizeCall &) const = default;
};

// Packs up to 12 bits of x and y into one pixel. For example, (1321, 1023) gives the bytes 0x29,
// 0xFF, 0x35, because 1321 is 0x529 and 1023 is 0x3FF.
void encode(std::uint8_t *pixel, int x, int y)
{
    pixel[0] = static_cast<std::uint8_t>(x & 0xFF);
    pixel[1] = static_cast<std::uint8_t>(y & 0xFF);
    pixel[2] = static_cast<std::uint8_t>(((x >> 8) & 0x0F) | ((y >> 8) << 4));
}

struct Coordinates {
    int x;
    int y;
    bool operator==(const Coordinates &) const = default;
};

// Inverse of encode, reading the three bytes at (x, y) from a row of 3-byte pixels.
Coordinates decode(const Bitmap &b, int x, int y)
{
    const std::uint8_t *p = b.row(y) + x * 3;
    return {p[0] | ((p[2] & 0x0F) << 8), p[1] | ((p[2] >> 4) << 8)};
}

// Matches the background bytes in stored order, which is the reverse of the order of the three
// values passed to fill in expectedCanvas.
bool isBackground(const Bitmap &b, int x, int y)
{
    const std::uint8_t *p = b.row(y) + x * 3;
    return p[0] == 0x75 && p[1] == 0x72 && p[2] == 0x2C;
}

// The fixture records every resize and every second-picture request, so each test can assert what
// the composition asked for as well as what it drew.
class CompositionTest : public ::testing::Test {
protected:
    // Does not resize; it stamps each target pixel with its own coordinates and ignores the source
    // content, so the canvas reveals which resized pixel landed where.
    Resizer coordinateResizer()
    {
        return [this](const Bitmap &source, Bitmap &target) {
            calls.push_back({source.width(), source.height(), target.width(), target.height()});
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x)
                    encode(target.row(y) + x * 3, x, y);
        };
    }

    // When no loader is given, it substitutes one that records the requested id and finds nothing,
    // so any attempt to fetch a second picture shows up in requested.
    Bitmap compose(const CompositionInput &input, const Bitmap &picture, const PictureLoader &loader = {})
    {
        const PictureLoader noSecond = [this](const std::string &id) -> std::optional<Bitmap> {
            requested.push_back(id);
            return std::nullopt;
        };
        return composeWallpaper(input, picture, loader ? loader : noSecond, coordinateResizer());
    }

    // The expected canvas: background, then resized pixels copied one to one.
    struct Region {
        Rect target;
        int sourceLeft;
        int sourceTop;
    };
    // Regions are clipped to the canvas and applied in order, so a later region overwrites an
    // earlier one where they overlap.
    static Bitmap expectedCanvas(int width, int height, const std::vector<Region> &regions)
    {
        Bitmap b(width, height);
        b.fill(0x2C, 0x72, 0x75);
        for (const auto &r : regions)
            for (int y = std::max(r.target.top, 0); y < std::min(r.target.bottom, height); ++y)
                for (int x = std::max(r.target.left, 0); x < std::min(r.target.right, width); ++x)
                    encode(b.row(y) + x * 3, x - r.target.left + r.sourceLeft, y - r.target.top + r.sourceTop);
        return b;
    }

    // Stops fatally on a size mismatch, then reports only the first differing pixel, so one wrong
    // region does not produce one failure per pixel.
    static void expectSame(const Bitmap &actual, const Bitmap &expected)
    {
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (std::memcmp(actual.row(y) + x * 3, expected.row(y) + x * 3, 3) != 0) {
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
                    return;
                }
    }

    // Resize calls in the order the resizer was invoked; tests that compose more than once clear
    // it between runs.
    std::vector<ResizeCall> calls;
    // Ids passed to the default loader, in order of request.
    std::vector<std::string> requested;
};

CompositionInput oneMonitor(Placement placement, int width = 1280, int height = 1024)
{
    CompositionInput input;
    input.monitors = {{width, height}};
    input.placement = placement;
    return input;
}

// Two monitors side by side; the tests below show their canvas as 2960 wide and 1050 high.
CompositionInput twoMonitors(Placement placement, bool sameOnBoth)
{
    CompositionInput input;
    input.monitors = {{1280, 1024}, {1680, 1050}};
    input.placement = placement;
    input.sameOnBothScreens = sameOnBoth;
    return input;
}

// A picture whose pixel (x, y) is its own coordinates, for the tile cases.
Bitmap numberedPicture(int width, int height)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            encode(b.row(y) + x * 3, x, y);
    return b;
}

// 1600x1200 fitted to 1280 columns is 1280x960, and (1024 - 960) / 2 = 32, so the picture covers
// rows 32 to 991.
TEST_F(CompositionTest, CentrerenPutsA43PictureOnRows32To991)
{
    const Bitmap canvas = compose(oneMonitor(Placement::Centreren), Bitmap(1600, 1200));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{1600, 1200, 1280, 960}}));
    expectSame(canvas, expectedCanvas(1280, 1024, {{{0, 32, 1280, 992}, 0, 0}}));
    EXPECT_TRUE(isBackground(canvas, 0, 31));
    EXPECT_FALSE(isBackground(canvas, 0, 32));
    EXPECT_FALSE(isBackground(canvas, 1279, 991));
    EXPECT_TRUE(isBackground(canvas, 1279, 992));
}

// Covering 1024 rows needs 1600 * 1024 / 1200 = 1365.33, which gives 1365 columns. (1365 - 1280) /
// 2 = 42.5 rounds to 42 columns cut from the left, so canvas column 0 shows resized column 42.
TEST_F(CompositionTest, OverlappendCropsColumns42To1321)
{
    const Bitmap canvas = compose(oneMonitor(Placement::Overlappend), Bitmap(1600, 1200));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{1600, 1200, 1365, 1024}}));
    EXPECT_EQ(decode(canvas, 0, 0), (Coordinates{42, 0}));
    EXPECT_EQ(decode(canvas, 1279, 1023), (Coordinates{1321, 1023}));
    expectSame(canvas, expectedCanvas(1280, 1024, {{{0, 0, 1280, 1024}, 42, 0}}));
}

// The aspect ratio is ignored: 640x480 goes straight to the monitor size.
TEST_F(CompositionTest, VullendStretchesToTheMonitor)
{
    const Bitmap canvas = compose(oneMonitor(Placement::Vullend), Bitmap(640, 480));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{640, 480, 1280, 1024}}));
    expectSame(canvas, expectedCanvas(1280, 1024, {{{0, 0, 1280, 1024}, 0, 0}}));
}

// 1000x800 has the monitor's 5:4 ratio, so fitting and cropping both give exactly 1280x1024, with
// no border and no crop.
TEST_F(CompositionTest, MonitorRatioPicturesFillTheMonitorInBothBranches)
{
    for (const Placement placement : {Placement::Centreren, Placement::Overlappend}) {
        // Cleared per placement because the fixture keeps its records across loop iterations.
        calls.clear();
        const Bitmap canvas = compose(oneMonitor(placement), Bitmap(1000, 800));
        EXPECT_EQ(calls, (std::vector<ResizeCall>{{1000, 800, 1280, 1024}}));
        expectSame(canvas, expectedCanvas(1280, 1024, {{{0, 0, 1280, 1024}, 0, 0}}));
    }
}

// Pictures this small are tiled unscaled from the canvas origin even under Centreren, cut at the
// far edges, while the 300-wide picture in DegeneratePicturesDoNotCrash is resized instead.
TEST_F(CompositionTest, TilesCoverTheCanvasUnscaled)
{
    struct Case {
        int width;
        int height;
        std::vector<Size> monitors;
    };
    const std::vector<Case> cases{
        {250, 180, {{1280, 1024}}},               // 6 x 7 copies
        {290, 200, {{1280, 1024}}},               // 4.41 rounds down: the inclusive count still covers
        {299, 1000, {{1280, 1024}}},
        {7, 3, {{1280, 1024}}},
        {250, 180, {{1280, 1024}, {1680, 1050}}}, // across both monitors
    };
    for (const auto &c : cases) {
        CompositionInput input = oneMonitor(Placement::Centreren);
        input.monitors = c.monitors;
        input.sameOnBothScreens = false;
        // A rotation and a current id make a second picture possible; a tiled result must still
        // not ask for one.
        input.rotation = {"a", "b"};
        input.currentId = "a";
        calls.clear();
        requested.clear();
        const Bitmap canvas = compose(input, numberedPicture(c.width, c.height));
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(requested.empty()) << "a tiled picture has no second picture";
        bool allTiled = true;
        for (int y = 0; y < canvas.height() && allTiled; ++y)
            for (int x = 0; x < canvas.width() && allTiled; ++x)
                allTiled = decode(canvas, x, y) == Coordinates{x % c.width, y % c.height};
        EXPECT_TRUE(allTiled) << c.width << " x " << c.height << " on " << canvas.width() << " x " << canvas.height();
    }
}

TEST_F(CompositionTest, PanoramaOnOneMonitorIsPlacedLikeANormalPicture)
{
    const Bitmap canvas = compose(oneMonitor(Placement::Centreren), Bitmap(3000, 1000));
    // 1280 / 3000 x 1000 = 426.67 -> 427 rows; (1024 - 427) / 2 = 298.5 -> 298.
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{3000, 1000, 1280, 427}}));
    expectSame(canvas, expectedCanvas(1280, 1024, {{{0, 298, 1280, 725}, 0, 0}}));
}

// On two monitors the panorama is fitted to the 1050-row height: 3000 * 1050 / 1000 = 3150
// columns, and (3150 - 2960) / 2 = 95 columns are cut from the left. No second picture is
// requested.
TEST_F(CompositionTest, PanoramaSpansTwoMonitors)
{
    const Bitmap canvas = compose(twoMonitors(Placement::Centreren, false), Bitmap(3000, 1000));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{3000, 1000, 3150, 1050}}));
    EXPECT_TRUE(requested.empty());
    expectSame(canvas, expectedCanvas(2960, 1050, {{{0, 0, 2960, 1050}, 95, 0}}));
}

// The canvas is 3760 by 1050. The 3000x1000 panorama resized to 3760 columns is taller than 1050
// rows, so even the points below the 600-row monitor are covered by picture.
TEST_F(CompositionTest, PanoramaSpansThreeMonitors)
{
    CompositionInput input = oneMonitor(Placement::Centreren);
    input.monitors = {{1280, 1024}, {1680, 1050}, {800, 600}};
    const Bitmap canvas = compose(input, Bitmap(3000, 1000));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].targetWidth, 3760);
    ASSERT_EQ(canvas.width(), 3760);
    ASSERT_EQ(canvas.height(), 1050);
    for (int x : {0, 1279, 1280, 2959, 2960, 3759})
        for (int y : {0, 599, 600, 1049})
            EXPECT_FALSE(isBackground(canvas, x, y)) << x << ", " << y;
}

// The 800x600 monitor is also 4:3, so its own resize fills it from the top with no border, and the
// canvas below row 600 stays background.
TEST_F(CompositionTest, ThreeMonitorsSameGiveEveryMonitorThePictureForItsOwnSize)
{
    CompositionInput input = oneMonitor(Placement::Centreren);
    input.monitors = {{1280, 1024}, {1280, 1024}, {800, 600}};
    input.sameOnBothScreens = true;
    const Bitmap canvas = compose(input, Bitmap(1600, 1200));
    // A monitor of the first one's size gets a copy of its part; the smaller one a resize of its own.
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{1600, 1200, 1280, 960}, {1600, 1200, 800, 600}}));
    EXPECT_TRUE(requested.empty());
    expectSame(canvas, expectedCanvas(3360, 1024,
                                      {{{0, 32, 1280, 992}, 0, 0}, {{1280, 32, 2560, 992}, 0, 0},
                                       {{2560, 0, 3360, 600}, 0, 0}}));
}

// The current picture a stays on monitor 0; each further monitor takes the next qualifying picture
// after the one placed before it, and the 200x150 b is loaded but refused.
TEST_F(CompositionTest, ThreeMonitorsVerschillendeGiveEachFurtherMonitorTheNextPicture)
{
    const std::map<std::string, Size> files{
        {"a", {2000, 1500}}, {"b", {200, 150}}, {"c", {1600, 1200}}, {"d", {1600, 1200}}};
    const PictureLoader loader = [&](const std::string &id) -> std::optional<Bitmap> {
        requested.push_back(id);
        const Size s = files.at(id);
        return Bitmap(s.width, s.height);
    };
    const struct {
        const char *name;
        std::vector<std::string> rotation;
        std::vector<std::string> requested;
        std::vector<Region> regions;
    } cases[] = {
        // b is too narrow; c goes on monitor 1, the search for monitor 2 goes on after c.
        {"enough pictures", {"a", "b", "c", "d"}, {"b", "c", "d"},
         {{{0, 32, 1280, 992}, 0, 0}, {{1280, 32, 2560, 992}, 0, 0}, {{2560, 32, 3840, 992}, 0, 0}}},
        // After c only pictures already shown (or too narrow) are left: monitor 2 keeps the background.
        {"too few pictures", {"a", "b", "c"}, {"b", "c", "b"},
         {{{0, 32, 1280, 992}, 0, 0}, {{1280, 32, 2560, 992}, 0, 0}}},
    };
    // SCOPED_TRACE labels every failure inside the loop with the case name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        requested.clear();
        CompositionInput input = oneMonitor(Placement::Centreren);
        input.monitors = {{1280, 1024}, {1280, 1024}, {1280, 1024}};
        input.sameOnBothScreens = false;
        input.rotation = c.rotation;
        input.currentId = "a";
        const Bitmap canvas = compose(input, Bitmap(2000, 1500), loader);
        EXPECT_EQ(requested, c.requested);
        expectSame(canvas, expectedCanvas(3840, 1024, c.regions));
    }
}

// Monitor 0 is cropped exactly as on one monitor; monitor 1 is 1050 rows tall, so rows 1024 to
// 1049 under monitor 0 stay background.
TEST_F(CompositionTest, TwoMonitorsLeaveBackgroundBelowTheLowerOne)
{
    const Bitmap canvas = compose(twoMonitors(Placement::Overlappend, false), Bitmap(1600, 1200));
    ASSERT_EQ(canvas.width(), 2960);
    ASSERT_EQ(canvas.height(), 1050);
    // No second picture was found: monitor 1 and the strip below monitor 0 stay background.
    expectSame(canvas, expectedCanvas(2960, 1050, {{{0, 0, 1280, 1024}, 42, 0}}));
}

// 1000x1000 fitted to 1024 rows is centred at (1280 - 1024) / 2 = 128. The copy lands at 128 +
// 1280 = 1408 and is not re-centred on the wider monitor, which would put it at 1608.
TEST_F(CompositionTest, SameTwiceCentrerenRepeatsTheRectangleOneMonitorToTheRight)
{
    const Bitmap canvas = compose(twoMonitors(Placement::Centreren, true), Bitmap(1000, 1000));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{1000, 1000, 1024, 1024}}));
    expectSame(canvas, expectedCanvas(2960, 1050, {{{128, 0, 1152, 1024}, 0, 0}, {{1408, 0, 2432, 1024}, 0, 0}}));
}

// One resize to 1280x1024 serves monitor 0. Monitor 1 gets that copy stretched to 1680 columns
// while keeping 1024 rows, so rows 1024 to 1049 stay background on both monitors.
TEST_F(CompositionTest, SameTwiceVullendStretchesTheCopyTo1680x1024)
{
    const Bitmap canvas = compose(twoMonitors(Placement::Vullend, true), Bitmap(1600, 1200));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{1600, 1200, 1280, 1024}}));
    for (int y : {0, 500, 1023}) {
        // Rows copied one to one; columns spread 1280 -> 1680, keeping order, first to last.
        EXPECT_EQ(decode(canvas, 1280, y), (Coordinates{0, y}));
        EXPECT_EQ(decode(canvas, 2959, y), (Coordinates{1279, y}));
        int previous = -1;
        int distinct = 0;
        // Source x may never decrease or jump by more than one, and exactly 1280 distinct values
        // must appear, so every source column is used at least once.
        for (int x = 1280; x < 2960; ++x) {
            const Coordinates c = decode(canvas, x, y);
            ASSERT_EQ(c.y, y);
            ASSERT_GE(c.x, previous);
            ASSERT_LE(c.x, previous + 1) << "no source column is skipped when enlarging";
            distinct += c.x != previous;
            previous = c.x;
        }
        EXPECT_EQ(distinct, 1280);
    }
    for (int x : {0, 1279, 1280, 2959})
        for (int y : {1024, 1049})
            EXPECT_TRUE(isBackground(canvas, x, y)) << x << ", " << y;
}

// c is fitted to monitor 1: 1600 * 1050 / 1200 = 1400 columns, centred at 1280 + (1680 - 1400) / 2
// = 1420.
TEST_F(CompositionTest, VerschillendePutsTheNextQualifyingPictureOnMonitorTwo)
{
    const std::map<std::string, Size> files{{"a", {2000, 1500}}, {"b", {200, 150}}, {"c", {1600, 1200}}};
    const PictureLoader loader = [&](const std::string &id) -> std::optional<Bitmap> {
        requested.push_back(id);
        const Size s = files.at(id);
        return Bitmap(s.width, s.height);
    };
    CompositionInput input = twoMonitors(Placement::Centreren, false);
    input.rotation = {"a", "b", "c"};
    input.currentId = "a";
    const Bitmap canvas = compose(input, Bitmap(2000, 1500), loader);
    EXPECT_EQ(requested, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{2000, 1500, 1280, 960}, {1600, 1200, 1400, 1050}}));
    expectSame(canvas, expectedCanvas(2960, 1050, {{{0, 32, 1280, 992}, 0, 0}, {{1420, 0, 2820, 1050}, 0, 0}}));
}

// The second picture covers 1680x1050: 1600x1200 widened to 1680 columns is 1260 rows tall, and
// (1260 - 1050) / 2 = 105 rows are cut from the top.
TEST_F(CompositionTest, VerschillendeOverlappendCropsTheSecondPicture)
{
    const PictureLoader loader = [](const std::string &) -> std::optional<Bitmap> { return Bitmap(1600, 1200); };
    CompositionInput input = twoMonitors(Placement::Overlappend, false);
    input.rotation = {"a", "c"};
    input.currentId = "a";
    const Bitmap canvas = compose(input, Bitmap(1600, 1200), loader);
    expectSame(canvas, expectedCanvas(2960, 1050, {{{0, 0, 1280, 1024}, 42, 0}, {{1280, 0, 2960, 1050}, 0, 105}}));
}

// One search case: the ids the search must try, in order, and the id it must return (nullopt for
// none).
struct SearchCase {
    const char *name;
    std::vector<std::string> rotation;
    std::string current;
    std::map<std::string, std::optional<Size>> files; // nullopt: missing
    std::vector<std::string> tried;
    std::optional<std::string> found;
};

// The search starts after the current row and wraps round. It stops at the first acceptable
// picture, never tries the current one, and tries each other row at most once. Missing files and
// the 300x200 and 2400x1000 pictures are refused.
TEST(SecondPictureSearch, WalksAtMostOnePass)
{
    const Size good{1600, 1200};
    const Size narrow{300, 200};
    const Size flat{2400, 1000};
    const std::vector<SearchCase> cases{
        {"next one qualifies", {"a", "b", "c"}, "a", {{"b", good}, {"c", good}}, {"b"}, "b"},
        {"skips narrow and missing", {"a", "b", "c", "d"}, "a", {{"b", narrow}, {"c", std::nullopt}, {"d", good}}, {"b", "c", "d"}, "d"},
        {"wraps round from the last row", {"a", "b", "c"}, "c", {{"a", flat}, {"b", good}}, {"a", "b"}, "b"},
        {"none qualifies: one pass, never the current", {"a", "b", "c"}, "b", {{"c", narrow}, {"a", flat}}, {"c", "a"}, std::nullopt},
        {"current not listed: from row 0, every row once", {"a", "b"}, "x", {{"a", narrow}, {"b", narrow}}, {"a", "b"}, std::nullopt},
        {"single row: nothing to try", {"a"}, "a", {}, {}, std::nullopt},
        {"empty list", {}, "a", {}, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        std::vector<std::string> tried;
        // files.at throws for an id the case does not list, so an unexpected try fails the test.
        const PictureLoader load = [&](const std::string &id) -> std::optional<Bitmap> {
            tried.push_back(id);
            const auto &file = c.files.at(id);
            if (!file)
                return std::nullopt;
            return Bitmap(file->width, file->height);
        };
        const auto result = findSecondPicture(c.rotation, c.current, load);
        EXPECT_EQ(tried, c.tried) << c.name;
        EXPECT_EQ(result ? std::optional<std::string>(result->id) : std::nullopt, c.found) << c.name;
        if (result)
            EXPECT_EQ(result->picture.width(), 1600) << c.name;
    }
}

TEST_F(CompositionTest, DegeneratePicturesDoNotCrash)
{
    // 5000 x 1 fitted into the monitor rounds to zero rows: nothing to place.
    Bitmap canvas = compose(oneMonitor(Placement::Centreren), Bitmap(5000, 1));
    EXPECT_TRUE(calls.empty());
    expectSame(canvas, expectedCanvas(1280, 1024, {}));

    // 300 x 1 fitted: four rows in the middle.
    canvas = compose(oneMonitor(Placement::Centreren), Bitmap(300, 1));
    EXPECT_EQ(calls, (std::vector<ResizeCall>{{300, 1, 1280, 4}}));
    // 300x1 fitted to 1280 columns is 4 rows, and (1024 - 4) / 2 = 510, so rows 510 to 513 are
    // covered.
    expectSame(canvas, expectedCanvas(1280, 1024, {{{0, 510, 1280, 514}, 0, 0}}));

    // 300 x 1 filling the monitor would need a 307200 x 1024 resize: it is not made.
    calls.clear();
    canvas = compose(oneMonitor(Placement::Overlappend), Bitmap(300, 1));
    EXPECT_TRUE(calls.empty());
    expectSame(canvas, expectedCanvas(1280, 1024, {}));

    // An empty picture and an empty monitor list.
    canvas = compose(oneMonitor(Placement::Vullend), Bitmap());
    expectSame(canvas, expectedCanvas(1280, 1024, {}));
    CompositionInput none = oneMonitor(Placement::Vullend);
    none.monitors.clear();
    // With no monitors the result is an empty bitmap, not a background canvas.
    EXPECT_TRUE(compose(none, Bitmap(800, 600)).isEmpty());
}

TEST_F(CompositionTest, CalendarIsOffUnlessAskedForAndNeedsAGuiApplication)
{
    CompositionInput input = oneMonitor(Placement::Vullend);
    // The calendar defaults to off, which lets every other case compose without a GUI application.
    EXPECT_FALSE(input.calendar.show);
    input.calendar.show = true;
    // This program has no QGuiApplication: the calendar refuses instead of crashing.
    EXPECT_THROW(compose(input, Bitmap(800, 600)), std::logic_error);
}

// Passing no resizer runs the real SmoothResize. A uniform colour must come through unchanged on
// rows 32 to 991, with background above and below.
TEST(CompositionWithSmoothResize, UniformPictureKeepsItsColourAndPlace)
{
    Bitmap picture(1600, 1200);
    picture.fill(10, 200, 30);
    CompositionInput input = oneMonitor(Placement::Centreren);
    const Bitmap canvas = composeWallpaper(input, picture, {});
    ASSERT_EQ(canvas.width(), 1280);
    for (int y = 0; y < 1024; ++y) {
        const bool inside = y >= 32 && y < 992;
        for (int x : {0, 640, 1279}) {
            const std::uint8_t *p = canvas.row(y) + x * 3;
            if (inside)
                ASSERT_TRUE(p[0] == 30 && p[1] == 200 && p[2] == 10) << x << ", " << y;
            else
                ASSERT_TRUE(isBackground(canvas, x, y)) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace tolvan
