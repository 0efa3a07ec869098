/*
 * Checks when and how desktop problems reach the user. toolProblemText turns a real runTool result
 * into Dutch advice, and OnceNotice passes each distinct Message on only once. Backends built by
 * makeDesktopBackend, and an UnknownDesktopBackend, report a failing change through their callback
 * a single time however often apply is called. The text is read through dutchMessage, and the
 * backend tests write a real bitmap sized for a monitor layout first.
 */
#include "platform/desktop/desktop_backend_factory.h"
#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/unknown_desktop_backend.h"
#include "platform/desktop/wallpaper_values.h"
#include "unit/monitor_layouts.h"
#include "unit/temp_folder.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(DesktopProblemNoticeTest, AToolsFailureIsToldAsWhatToDo)
{
    // These are three ways runTool fails: a program that does not exist, one that exits 1 after
    // two stderr lines, and one that outlives a 100 ms limit.
    const struct {
        ToolCommand command;
        int timeoutMs;
        const char *says;
    } cases[] = {
        {{"/nonexistent/pcmanfm-qt", {"-l"}}, 5000,
         "Tolvan kan de achtergrond van LXQt niet instellen: het programma /nonexistent/pcmanfm-qt ontbreekt. "
         "Installeer het pakket \"pcmanfm-qt\" (bijvoorbeeld met: sudo apt install pcmanfm-qt)"},
        {{"sh", {"-c", "echo 'GDBus.Error: no such schema' >&2; echo second line >&2; exit 1"}}, 5000,
         "Tolvan kan de achtergrond van LXQt niet instellen: sh weigerde (GDBus.Error: no such schema). Draait LXQt "
         "wel in deze sessie, en is het bereikbaar over D-Bus?"},
        {{"sleep", {"5"}}, 100, "Tolvan kan de achtergrond van LXQt niet instellen: sleep gaf geen antwoord."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.program.toStdString());
        const ToolResult result = runTool(c.command, c.timeoutMs);
        ASSERT_FALSE(result.succeeded);
        const QString text =
            dutchMessage(toolProblemText(QStringLiteral("LXQt"), c.command, result, QStringLiteral("pcmanfm-qt")));
        // startsWith is used because each text goes on past the checked part with more advice.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.says))) << text.toStdString();
    }
}

TEST(DesktopProblemNoticeTest, EachProblemIsToldOnce)
{
    std::vector<Message> told;
    // OnceNotice remembers what it has passed on, so the repeats of a and b are dropped while c,
    // being new, still gets through in order.
    OnceNotice notice([&](const Message &message) { told.push_back(message); });
    const Message a = lockedSettingText(QStringLiteral("GNOME"), QStringLiteral("picture-uri"));
    const Message b = lockedSettingText(QStringLiteral("MATE"), QStringLiteral("picture-filename"));
    const Message c = plasmaWidgetsLockedText();
    for (const Message &message : {a, b, a, b, c})
        notice.tell(message);
    EXPECT_EQ(told, (std::vector<Message>{a, b, c}));
}

// With the desktop's tool missing, the change fails and the user is told once which desktop
// and which package, however many changes follow.
TEST(DesktopProblemNoticeTest, AMissingDesktopToolIsToldOnceForEveryDesktop)
{
    TempFolder folder;
    const std::string bitmap = folder.file("Tolvan.bmp");
    const std::vector<MonitorOutput> monitors = monitorLayouts()[2].monitors;
    ASSERT_TRUE(placeCanvas(canvasSize(monitors)).save(QString::fromStdString(bitmap), "BMP"));
    // PATH is saved and then pointed at a folder that does not exist, so no desktop tool can be
    // found; it is put back after the loop.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder.file("no-programs")));
    const struct {
        DesktopFamily family;
        const char *desktop;
        const char *package;
    } cases[] = {{DesktopFamily::Kde, "KDE Plasma", "dbus-bin"},
                 {DesktopFamily::Lxqt, "LXQt", "pcmanfm-qt"},
                 {DesktopFamily::Lxde, "LXDE", "pcmanfm"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.desktop);
        std::vector<QString> told;
        const auto backend = makeDesktopBackend(c.family, folder.file("wallpaper/"), 5000,
                                                [&](const Message &message) { told.push_back(dutchMessage(message)); });
        backend->setMonitors(monitors);
        // Three changes in a row all fail, yet only the first one produces a message.
        for (int change = 0; change < 3; ++change)
            EXPECT_FALSE(backend->apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0)));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("Tolvan kan de achtergrond van %1 niet instellen: het programma ")
                                           .arg(QString::fromLatin1(c.desktop))))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("sudo apt install %1);").arg(QString::fromLatin1(c.package))))
            << told[0].toStdString();
    }
    qputenv("PATH", path);
}

// xfconfd out of reach (here: no session bus) fails the change, and the user is told once what
// to check and which package holds it.
TEST(DesktopProblemNoticeTest, AnUnreachableSettingsServiceIsToldOnce)
{
    TempFolder folder;
    const std::string bitmap = folder.file("Tolvan.bmp");
    const std::vector<MonitorOutput> monitors = monitorLayouts()[2].monitors;
    ASSERT_TRUE(placeCanvas(canvasSize(monitors)).save(QString::fromStdString(bitmap), "BMP"));
    // Pointing the session bus at a socket path that was never created leaves xfconfd out of
    // reach.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString("unix:path=" + folder.file("no-bus")));
    std::vector<QString> told;
    const auto backend = makeDesktopBackend(DesktopFamily::Xfce, folder.file("wallpaper/"), 5000,
                                            [&](const Message &message) { told.push_back(dutchMessage(message)); });
    backend->setMonitors(monitors);
    for (int change = 0; change < 3; ++change)
        EXPECT_FALSE(backend->apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(
        QStringLiteral("Tolvan kan de achtergrond van XFCE niet instellen: xfconfd is niet bereikbaar over D-Bus")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("sudo apt install xfconf)"))) << told[0].toStdString();
}

TEST(DesktopProblemNoticeTest, AnUnknownDesktopIsToldOnlyWhereNoRootWindowShowsTheWallpaper)
{
    std::vector<QString> told;
    const auto tell = [&](const Message &message) { told.push_back(dutchMessage(message)); };
    // With false, as here for i3, apply succeeds and nothing is told. With true, as for niri
    // below, apply fails and the unknown-desktop text naming the desktop and the bitmap is told
    // once.
    UnknownDesktopBackend x11(QStringLiteral("i3"), false, tell);
    EXPECT_TRUE(x11.apply("/p/Tolvan.bmp", computeWallpaperValues("x", 0, 0, 0)));
    EXPECT_TRUE(told.empty());

    UnknownDesktopBackend wayland(QStringLiteral("niri"), true, tell);
    EXPECT_FALSE(wayland.apply("/p/Tolvan.bmp", computeWallpaperValues("x", 0, 0, 0)));
    EXPECT_FALSE(wayland.apply("/p/Tolvan.bmp", computeWallpaperValues("x", 0, 0, 0)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Tolvan kan de achtergrond van de bureaubladomgeving \"niri\" niet "
                                                  "instellen")));
    EXPECT_TRUE(told[0].contains(QStringLiteral("/p/Tolvan.bmp")));
}

} // namespace
} // namespace tolvan
