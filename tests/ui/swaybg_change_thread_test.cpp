// The wallpaper of a wlroots desktop is handed to swaybg on the change's worker thread. The
// monitors it is for come with the change from the application's thread; the worker never
// reads the application's screens itself.
#include "platform/desktop/desktop_backend_factory.h"
#include "platform/monitors.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "platform/desktop/swaybg_backend.h"
#include "unit/swaybg_stand_in.h"

#include <gtest/gtest.h>

#include <thread>

namespace tolvan {
namespace {

TEST(SwaybgChangeThreadTest, TheWorkerShowsTheMonitorsItIsToldAndNeverReadsTheScreens)
{
    TempFolder folder;
    SwaybgStandIn swaybg;
    WallpaperSetter setter(folder.path(), nullptr, makeDesktopBackend(DesktopFamily::Wlroots, folder.file("wallpaper/")));
    const QImage canvas = numberedCanvas(8, 2); // rows of 24 bytes: no padding
    const std::string bitmap = setter.wallpaperFile();
    ASSERT_TRUE(canvas.save(QString::fromStdString(bitmap), "BMP"));
    const QImage bgr = canvas.convertToFormat(QImage::Format_BGR888);
    const std::vector<MonitorOutput> screens = monitorOutputs();
    ASSERT_EQ(screens.size(), 1u) << "the offscreen platform has one screen";
    const QString wallpaper = QString::fromStdString(folder.file("wallpaper/"));

    // Told by the application's thread: those outputs, in that order, each with its part.
    const std::vector<MonitorOutput> told = {{QStringLiteral("HEADLESS-2"), QSize(5, 2)},
                                             {QStringLiteral("HEADLESS-1"), QSize(3, 2)}};
    std::thread([&] { setter.SetWallpaperExt(bitmap, 0, 0, 0, {bgr.constBits(), 8, 2, told}); }).join();
    EXPECT_TRUE(setter.lastApplied()->desktopApplied);
    const auto calls = swaybg.calls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].second, SwaybgBackend::command("HEADLESS-2", wallpaper + "output-1-1.png").arguments);
    EXPECT_EQ(calls[1].second, SwaybgBackend::command("HEADLESS-1", wallpaper + "output-1-2.png").arguments);
    EXPECT_EQ(QImage(wallpaper + "output-1-2.png").convertToFormat(QImage::Format_RGB888), canvas.copy(5, 0, 3, 2));

    // Not told: the worker shows nothing rather than read the screens.
    std::thread([&] { setter.SetWallpaperExt(bitmap, 0, 0, 0, {bgr.constBits(), 8, 2}); }).join();
    EXPECT_FALSE(setter.lastApplied()->desktopApplied);

    // Not told, on the application's thread: the application's screens.
    setter.SetWallpaperExt(bitmap, 0, 0, 0);
    EXPECT_TRUE(setter.lastApplied()->desktopApplied);
    const auto all = swaybg.calls(3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].second, SwaybgBackend::command(screens[0].name, wallpaper + "output-2-1.png").arguments);
}

} // namespace
} // namespace tolvan
