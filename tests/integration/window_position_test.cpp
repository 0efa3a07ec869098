// Where the real program's window opens with the primary monitor on the right: at the design
// position counted from that monitor when no position is stored or the stored one is off every
// monitor, and at the stored position while that is on a monitor.

#include <gtest/gtest.h>

#include <string>

#include "integration/shipped_tables.h"
#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

constexpr const char *kShownQuiet = "[settings]\r\nupdatever=0\r\nupdatewal=0\r\nwisseling=4\r\nminimized=0\r\n"
                                    "[kalender]\r\ntoon=0\r\n";

TEST(WindowPositionTest, OnThePrimaryMonitorUnlessAStoredPositionIsOnScreen)
{
    XObserver::ignoreVanishedWindows();
    XvfbDisplay server("2560x1024x24");
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(server.run("xrandr", {"--setmonitor", "L", "1280/320x1024/256+0+0", "none"}));
    ASSERT_TRUE(server.run("xrandr", {"--setmonitor", "*R", "1280/320x1024/256+1280+0", "screen"}));
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    useShippedTables(program);

    struct Case {
        const char *what;
        const char *window; // the "scherm" section, if any
        int x;
        int y;
    };
    const Case cases[] = {
        {"nothing stored", "", 1280 + 280, 138},
        {"stored on a monitor that is gone", "[scherm]\r\nlinks=4000\r\nboven=100\r\n", 1280 + 280, 138},
        {"stored on the left monitor", "[scherm]\r\nlinks=100\r\nboven=200\r\n", 100, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        program.writeConfig(std::string(kShownQuiet) + c.window);
        waitForStartUp(server, program);
        XObserver observer(server.name());
        bool found = false;
        for (const auto &place : observer.shownWindows("Tolvan")) {
            if (place.width < 600)
                continue;
            found = true;
            EXPECT_EQ(place.x, c.x);
            EXPECT_EQ(place.y, c.y);
        }
        EXPECT_TRUE(found) << program.output();
        program.stop();
    }
}

} // namespace
} // namespace tolvan
