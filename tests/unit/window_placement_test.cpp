// Where the main window opens: the design position on the primary monitor, wherever that
// monitor stands, unless a stored position still leaves the title strip within reach.

#include "platform/window_placement.h"

#include <gtest/gtest.h>

using namespace tolvan;

namespace {

TEST(WindowPlacementTest, DesignPositionOnThePrimaryOrTheStoredOneWhileReachable)
{
    // Two 1280 x 1024 monitors side by side: the right one starts where the left one ends, at x =
    // 1280.
    const QRect left(0, 0, 1280, 1024);
    const QRect right(1280, 0, 1280, 1024);
    struct Case {
        const char *what;
        std::optional<QPoint> stored;
        QRect primary;
        QList<QRect> monitors;
        QPoint expected;
    };
    // The rows put the design position at the primary's top-left plus (280, 138), e.g. (1280, 0) +
    // (280, 138) = (1560, 138). A stored point survives only while enough of the 700-pixel-wide
    // title strip stays on a monitor. At x = 1230 only 50 pixels remain on the 1280-wide screen,
    // so the point is dropped. At x = 1180, or at -600, 100 pixels remain and it is kept.
    const std::vector<Case> cases = {
        {"nothing stored, one monitor", std::nullopt, left, {left}, QPoint(280, 138)},
        {"nothing stored, primary on the right", std::nullopt, right, {left, right}, QPoint(1560, 138)},
        {"primary below another", std::nullopt, QRect(0, 1024, 1920, 1080), {left, QRect(0, 1024, 1920, 1080)},
         QPoint(280, 1162)},
        {"stored on the second monitor", QPoint(1500, 300), right, {left, right}, QPoint(1500, 300)},
        {"stored at the origin", QPoint(0, 0), left, {left}, QPoint(0, 0)},
        {"stored on a monitor that was removed", QPoint(3000, 200), right, {right}, QPoint(1560, 138)},
        {"stored above every monitor", QPoint(100, -400), left, {left}, QPoint(280, 138)},
        {"title strip only 50 pixels on screen", QPoint(1230, 100), left, {left}, QPoint(280, 138)},
        {"title strip 100 pixels on screen", QPoint(1180, 100), left, {left}, QPoint(1180, 100)},
        {"title strip 10 pixels high on screen", QPoint(100, -18), left, {left}, QPoint(280, 138)},
        {"window hanging off the left edge", QPoint(-600, 10), left, {left}, QPoint(-600, 10)},
    };
    for (const Case &c : cases) {
        // The window size is 700 x 500 in every row, so the reachability limits above depend only
        // on the stored point.
        const WindowPlacementInput input{c.stored, QSize(700, 500), c.primary, c.monitors};
        EXPECT_EQ(placeMainWindow(input), c.expected) << c.what;
    }
}

} // namespace
