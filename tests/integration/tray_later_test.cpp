// A tray that starts after the real program (an autostart that beats the panel): until it comes,
// the window is an ordinary one with a taskbar entry and says once how to reach Tolvan without a
// tray; trayer started ten seconds later gets the icon without a restart, and a double click on
// it changes the wallpaper.

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

#include "integration/shipped_tables.h"
#include "integration/started_program.h" // last: Xlib's macros
#include "integration/tray_host.h"

namespace tolvan {
namespace {

// The window types the program's wide "Tolvan" window announces to window managers and taskbars,
// each followed by a space.
std::string mainWindowType(const XObserver &observer)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    std::string type;
    if (!XQueryTree(observer.display(), observer.root(), &rootReturn, &parent, &children, &count))
        return type;
    for (unsigned i = 0; i < count && type.empty(); ++i) {
        XWindowAttributes attributes{};
        if (observer.windowTitle(children[i]) != "Tolvan" || !XGetWindowAttributes(observer.display(), children[i], &attributes)
            || attributes.map_state != IsViewable || attributes.width < 600)
            continue;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(observer.display(), children[i],
                               XInternAtom(observer.display(), "_NET_WM_WINDOW_TYPE", False), 0, 8, False, XA_ATOM,
                               &actual, &format, &items, &after, &data)
                == Success
            && data) {
            for (unsigned long item = 0; item < items; ++item) {
                char *name = XGetAtomName(observer.display(), reinterpret_cast<Atom *>(data)[item]);
                type += std::string(name ? name : "") + " ";
                if (name)
                    XFree(name);
            }
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return type;
}

TEST(TrayLaterTest, TrayerStartedTenSecondsLateGetsTheIcon)
{
    XObserver::ignoreVanishedWindows();
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    useShippedTables(program);
    program.writeConfig(kOrderedQuietConfig); // hidden in the tray, were there one
    XObserver observer(server.name());

    waitForStartUp(server, program); // no tray: the window is shown
    EXPECT_NE(mainWindowType(observer).find("_NET_WM_WINDOW_TYPE_NORMAL "), std::string::npos)
        << mainWindowType(observer) << ": a taskbar entry without a tray";
    EXPECT_FALSE(program.config().readString("meldingen", "systeemvak", "").empty())
        << "the window tells how to reach Tolvan without a tray, once";

    QThread::msleep(10000);
    TrayHost tray(server.name());
    ASSERT_TRUE(tray.started());
    std::optional<std::pair<int, int>> icon;
    EXPECT_TRUE(waitUntil([&] { return (icon = trayIconCentre(observer)).has_value(); }, 20000))
        << "no icon in the tray that came later\n" << program.output();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(waitUntil([&] { return mainWindowType(observer).find("_NET_WM_WINDOW_TYPE_UTILITY ") != std::string::npos; },
                          5000))
        << mainWindowType(observer) << ": with the tray the window leaves the taskbar";

    const std::string before = fileBytes(program.file("Tolvan.bmp"));
    ASSERT_TRUE(server.run("xdotool", {"mousemove", QString::number(icon->first), QString::number(icon->second),
                                       "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(waitUntil([&] { return fileBytes(program.file("Tolvan.bmp")) != before; }, 20000))
        << program.output();
    EXPECT_TRUE(program.isRunning());
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
