// The screen's picture made from the composed canvas: each monitor's part at the monitor's place.

#include "platform/screen_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan {
namespace {

// A canvas whose pixel i (counted row by row) holds the number i, for canvases of up to
// 255 pixels.
std::vector<std::uint8_t> numberedCanvas(int width, int height)
{
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width * height) * 3);
    for (int i = 0; i < width * height; ++i) {
        bgr[static_cast<std::size_t>(i) * 3] = static_cast<std::uint8_t>(i);
        bgr[static_cast<std::size_t>(i) * 3 + 1] = 0;
        bgr[static_cast<std::size_t>(i) * 3 + 2] = 0;
    }
    return bgr;
}

// Each screen pixel as the number of the canvas pixel it shows, -1 for the background colour,
// -2 for anything else.
std::vector<int> shownNumbers(const std::vector<std::uint8_t> &screen)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i + 2 < screen.size(); i += 3) {
        if (screen[i] == kScreenBackgroundBgr[0] && screen[i + 1] == kScreenBackgroundBgr[1]
            && screen[i + 2] == kScreenBackgroundBgr[2])
            numbers.push_back(-1);
        else if (screen[i + 1] == 0 && screen[i + 2] == 0)
            numbers.push_back(screen[i]);
        else
            numbers.push_back(-2);
    }
    return numbers;
}

MonitorOutput monitor(int width, int height, int x, int y)
{
    return {QStringLiteral("M"), QSize(width, height), QPoint(x, y)};
}

TEST(ScreenLayout, EveryMonitorShowsItsOwnPartAtItsPlace)
{
    const struct {
        const char *name;
        int canvasWidth;
        int canvasHeight;
        std::vector<MonitorOutput> monitors; // primary first, as composed
        QRect screen;
        std::vector<int> expected; // the screen's pixels, row by row
    } cases[] = {
        // Canvas 4 x 2: the primary's part is columns 0-1, the other's columns 2-3.
        {"primary right", 4, 2, {monitor(2, 2, 2, 0), monitor(2, 2, 0, 0)}, QRect(0, 0, 4, 2),
         {2, 3, 0, 1, //
          6, 7, 4, 5}},
        // Canvas 4 x 1.
        {"primary below", 4, 1, {monitor(2, 1, 0, 1), monitor(2, 1, 0, 0)}, QRect(0, 0, 2, 2),
         {2, 3, //
          0, 1}},
        {"primary above", 4, 1, {monitor(2, 1, 0, 0), monitor(2, 1, 0, 1)}, QRect(0, 0, 2, 2),
         {0, 1, //
          2, 3}},
        // Canvas 3 x 2: the smaller monitor's part is (2, 0); below it the canvas is not shown.
        {"smaller one lower", 3, 2, {monitor(2, 2, 0, 0), monitor(1, 1, 2, 1)}, QRect(0, 0, 3, 2),
         {0, 1, -1, //
          3, 4, 2}},
        {"smaller one left and lower", 3, 2, {monitor(2, 2, 1, 0), monitor(1, 1, 0, 1)}, QRect(0, 0, 3, 2),
         {-1, 0, 1, //
          2, 3, 4}},
        // A screen whose origin is not (0, 0) (Wayland outputs left of the primary).
        {"negative origin", 2, 1, {monitor(1, 1, 0, 0), monitor(1, 1, -1, 0)}, QRect(-1, 0, 2, 1), {1, 0}},
        {"three monitors", 3, 1, {monitor(1, 1, 1, 0), monitor(1, 1, 0, 0), monitor(1, 1, 2, 0)}, QRect(0, 0, 3, 1),
         {1, 0, 2}},
        // Parts outside the screen are clipped; the screen beyond the monitors is background.
        {"monitor off the screen", 2, 1, {monitor(1, 1, 0, 0), monitor(1, 1, 5, 0)}, QRect(0, 0, 3, 1), {0, -1, -1}},
        // A part the canvas does not hold (a monitor added after the composition) shows nothing.
        {"part beyond the canvas", 1, 1, {monitor(1, 1, 1, 0), monitor(1, 1, 0, 0)}, QRect(0, 0, 2, 1), {-1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> canvas = numberedCanvas(c.canvasWidth, c.canvasHeight);
        std::vector<std::uint8_t> screen{1, 2, 3}; // whatever was there is replaced
        layOutScreen({canvas.data(), c.canvasWidth, c.canvasHeight}, c.monitors, c.screen, screen);
        EXPECT_EQ(shownNumbers(screen), c.expected);
        EXPECT_FALSE(canvasIsScreen(QSize(c.canvasWidth, c.canvasHeight), c.monitors, c.screen));
    }
}

TEST(ScreenLayout, TheCanvasIsTheScreenOnlyWhenEveryMonitorStandsAtItsPart)
{
    const QSize pixels(3, 2);
    const std::vector<MonitorOutput> sideBySide{monitor(2, 2, 0, 0), monitor(1, 1, 2, 0)};
    EXPECT_TRUE(canvasIsScreen(pixels, sideBySide, QRect(0, 0, 3, 2)));
    EXPECT_TRUE(canvasIsScreen(pixels, {monitor(2, 2, 5, 5), monitor(1, 1, 7, 5)}, QRect(5, 5, 3, 2)));
    EXPECT_FALSE(canvasIsScreen(pixels, sideBySide, QRect(0, 0, 4, 2))) << "a larger screen";
    EXPECT_FALSE(canvasIsScreen(pixels, {monitor(2, 2, 0, 0), monitor(1, 1, 2, 1)}, QRect(0, 0, 3, 2)));

    EXPECT_EQ(monitorsBounds(sideBySide), QRect(0, 0, 3, 2));
    EXPECT_EQ(monitorsBounds({monitor(2, 2, 0, 0), monitor(4, 1, -4, 3)}), QRect(-4, 0, 6, 4));
    EXPECT_TRUE(monitorsBounds({}).isEmpty());
}

} // namespace
} // namespace tolvan
