// The tray icon in a real tray host (trayer, an XEmbed tray) on a private X server: a double
// click changes the wallpaper without opening the window, a single click opens the window.

#include "integration/xvfb_display.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

#include "integration/started_program.h" // last: Xlib's macros
#include "integration/tray_host.h"

namespace tolvan {
namespace {

constexpr int kDoubleClickIntervalMs = 400; // Qt's on X11 without desktop settings

TEST(TrayClick, DoubleClickChangesTheWallpaperWithoutTheWindowAndSingleClickOpensIt)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    TrayHost tray(server.name());
    ASSERT_TRUE(tray.started());
    XObserver observer(server.name());
    ASSERT_TRUE(observer.isOpen());
    ASSERT_TRUE(waitUntil([&] { return TrayHost::isTaken(observer); })) << "trayer took no tray";

    StagedProgram program;
    ASSERT_TRUE(program.isReady());
    // The shipped tables as a first run leaves them, without its marker: a first run opens the window.
    QFile::remove(QString::fromStdString(program.file("firstrun.ini")));
    ASSERT_TRUE(QFile::rename(QString::fromStdString(program.file("NEWcollecties.ini")),
                              QString::fromStdString(program.file("collecties.ini"))));
    ASSERT_TRUE(QFile::rename(QString::fromStdString(program.file("NEWimages.ini")),
                              QString::fromStdString(program.file("images.ini"))));
    program.writeConfig("[settings]\r\nminimized=1\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\n");
    ASSERT_TRUE(program.start(server.name()));

    std::optional<std::pair<int, int>> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIconCentre(observer)).has_value() || !program.isRunning(); }));
    ASSERT_TRUE(icon) << program.output();
    // The change due at start-up has set the wallpaper.
    ASSERT_TRUE(waitUntil([&] { return observer.rootPixmap().has_value(); })) << program.output();
    const auto startWallpaper = observer.rootPixmap();
    const auto mainWindowShown = [&] {
        for (const auto &[width, height] : observer.shownWindowSizes("Tolvan"))
            if (width >= 700 && height >= 500)
                return true;
        return false;
    };
    EXPECT_FALSE(mainWindowShown()) << "started hidden in the tray";

    const QString x = QString::number(icon->first);
    const QString y = QString::number(icon->second);
    ASSERT_TRUE(server.run("xdotool", {"mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(waitUntil([&] { return observer.rootPixmap() != startWallpaper; })) << "the double click changes";
    // Past the double-click interval a held-back single click would have opened the window.
    QThread::msleep(3 * kDoubleClickIntervalMs);
    EXPECT_FALSE(mainWindowShown()) << "a double click does not open the window";
    const auto changedWallpaper = observer.rootPixmap();

    ASSERT_TRUE(server.run("xdotool", {"mousemove", x, y, "click", "1"}));
    EXPECT_TRUE(waitUntil(mainWindowShown, 20000)) << "a single click opens the window";
    EXPECT_EQ(observer.rootPixmap(), changedWallpaper) << "a single click changes nothing";
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
