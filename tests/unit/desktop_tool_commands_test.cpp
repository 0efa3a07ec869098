#include "platform/desktop/gnome_family_backend.h"
#include "platform/desktop/kde_plasma_backend.h"
#include "platform/desktop/pcmanfm_backend.h"
#include "platform/desktop/quoted_text.h"
#include "platform/desktop/wallpaper_values.h"
#include "platform/desktop/xfce_backend.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

QStringList args(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

TEST(DesktopToolCommandsTest, QuotedLiteralsEscapeEverythingThatCouldEndThem)
{
    const struct {
        const char *text;
        const char *gvariant;
        const char *javascript;
    } cases[] = {
        {"/home/a/Tolvan-1.bmp", "'/home/a/Tolvan-1.bmp'", "\"/home/a/Tolvan-1.bmp\""},
        {"it's", "'it\\'s'", "\"it's\""},
        {"say \"hi\"", "'say \"hi\"'", "\"say \\\"hi\\\"\""},
        {"back\\slash", "'back\\\\slash'", "\"back\\\\slash\""},
        {"line\nbreak", "'line\\u000abreak'", "\"line\\u000abreak\""},
        {"caf\xc3\xa9", "'caf\xc3\xa9'", "\"caf\xc3\xa9\""},
        {"a\xe2\x80\xa8z", "'a\xe2\x80\xa8z'", "\"a\\u2028z\""},
        {"", "''", "\"\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gvariantStringLiteral(c.text), c.gvariant);
        EXPECT_EQ(javascriptStringLiteral(c.text), c.javascript);
    }
}

TEST(DesktopToolCommandsTest, GnomeFamilySetsOptionsThenPicture)
{
    const WallpaperValues tiled = computeWallpaperValues("/p/Tolvan.bmp", 0, 0, 0);
    const std::string path = "/p/wallpaper/Tolvan-7.bmp";

    const std::vector<ToolCommand> gnome = GnomeFamilyBackend::commands(GnomeFlavour::Gnome, path, tiled);
    const std::vector<ToolCommand> expectedGnome = {
        {"gsettings", args({"set", "org.gnome.desktop.background", "picture-options", "'wallpaper'"})},
        {"gsettings", args({"set", "org.gnome.desktop.background", "picture-uri",
                            "'file:///p/wallpaper/Tolvan-7.bmp'"})},
        {"gsettings", args({"set", "org.gnome.desktop.background", "picture-uri-dark",
                            "'file:///p/wallpaper/Tolvan-7.bmp'"})},
    };
    EXPECT_EQ(gnome, expectedGnome);

    const std::vector<ToolCommand> cinnamon =
        GnomeFamilyBackend::commands(GnomeFlavour::Cinnamon, path, computeWallpaperValues("x", 2, 0, 0));
    const std::vector<ToolCommand> expectedCinnamon = {
        {"gsettings", args({"set", "org.cinnamon.desktop.background", "picture-options", "'stretched'"})},
        {"gsettings", args({"set", "org.cinnamon.desktop.background", "picture-uri",
                            "'file:///p/wallpaper/Tolvan-7.bmp'"})},
    };
    EXPECT_EQ(cinnamon, expectedCinnamon);

    const std::vector<ToolCommand> mate =
        GnomeFamilyBackend::commands(GnomeFlavour::Mate, "/my pics/it's/T.bmp", computeWallpaperValues("x", 1, 0, 0));
    const std::vector<ToolCommand> expectedMate = {
        {"gsettings", args({"set", "org.mate.background", "picture-options", "'centered'"})},
        {"gsettings", args({"set", "org.mate.background", "picture-filename", "'/my pics/it\\'s/T.bmp'"})},
    };
    EXPECT_EQ(mate, expectedMate);
}

TEST(DesktopToolCommandsTest, GnomeUriIsPercentEncoded)
{
    const auto commands = GnomeFamilyBackend::commands(GnomeFlavour::Gnome, "/a b/caf\xc3\xa9/x#1.bmp",
                                                       computeWallpaperValues("x", 0, 0, 0));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].arguments.at(3), QStringLiteral("'file:///a%20b/caf%C3%A9/x%231.bmp'"));
}

TEST(DesktopToolCommandsTest, XfceSetsEveryListedBackdrop)
{
    const QByteArray listed = "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\n"
                              "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                              "/backdrop/screen0/monitorDP-2/workspace1/last-image\n"
                              "-evil/last-image\n"
                              "/desktop-icons/style\n";
    const auto commands = XfceBackend::commands(listed, "/p/wallpaper/Tolvan-3.bmp",
                                                computeWallpaperValues("x", 0, 0, 0));
    const std::vector<ToolCommand> expected = {
        {"xfconf-query", args({"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorHDMI-1/workspace0/image-style",
                               "-n", "-t", "int", "-s", "2"})},
        {"xfconf-query", args({"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
                               "-n", "-t", "string", "-s", "/p/wallpaper/Tolvan-3.bmp"})},
        {"xfconf-query", args({"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-2/workspace1/image-style",
                               "-n", "-t", "int", "-s", "2"})},
        {"xfconf-query", args({"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-2/workspace1/last-image",
                               "-n", "-t", "string", "-s", "/p/wallpaper/Tolvan-3.bmp"})},
    };
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(XfceBackend::listCommand(), (ToolCommand{"xfconf-query", args({"-c", "xfce4-desktop", "-l", "-v"})}));
}

TEST(DesktopToolCommandsTest, XfceCreatesFirstBackdropWhenNoneListed)
{
    const auto commands = XfceBackend::commands("", "/p/T.bmp", computeWallpaperValues("x", 2, 0, 0));
    const std::vector<ToolCommand> expected = {
        {"xfconf-query", args({"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/image-style",
                               "-n", "-t", "int", "-s", "3"})},
        {"xfconf-query", args({"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/last-image",
                               "-n", "-t", "string", "-s", "/p/T.bmp"})},
    };
    EXPECT_EQ(commands, expected);
}

TEST(DesktopToolCommandsTest, KdeScriptWithoutMonitorsWritesImageAndModeForEveryDesktop)
{
    const std::string script =
        KdePlasmaBackend::script({}, "/p/\"x\"/Tolvan-2.bmp", computeWallpaperValues("x", 0, 0, 0));
    EXPECT_NE(script.find("desktops()"), std::string::npos);
    EXPECT_NE(script.find("var parts = [];"), std::string::npos);
    EXPECT_NE(script.find("var every = \"file:///p/%22x%22/Tolvan-2.bmp\";"), std::string::npos);
    EXPECT_NE(script.find("var mode = 3;"), std::string::npos);
    EXPECT_NE(script.find("d.writeConfig(\"Image\", image);"), std::string::npos);

    const std::string centred = KdePlasmaBackend::script({}, "/p/T.bmp", computeWallpaperValues("x", 1, 0, 0));
    EXPECT_NE(centred.find("var mode = 6;"), std::string::npos);

    const ToolCommand command = KdePlasmaBackend::command("print(1)");
    EXPECT_EQ(command.program, "dbus-send");
    EXPECT_EQ(command.arguments,
              args({"--session", "--print-reply", "--dest=org.kde.plasmashell", "/PlasmaShell",
                    "org.kde.PlasmaShell.evaluateScript", "string:print(1)"}));
}

// Each screen is matched by its geometry, what already has the needed value is left alone,
// and a script that finds no screen where the monitors stand fails instead of doing nothing.
TEST(DesktopToolCommandsTest, KdeScriptGivesEachScreenItsOwnPicture)
{
    const std::string script = KdePlasmaBackend::script(
        {{QRect(1280, 0, 1280, 1024), "/p/w/Tolvan-monitor-4-1.bmp"}, {QRect(-1024, -20, 1024, 768), "/p/w/it's.bmp"}},
        {}, computeWallpaperValues("x", 0, 0, 0));
    for (const char *expected : {
             "{x: 1280, y: 0, width: 1280, height: 1024, image: \"file:///p/w/Tolvan-monitor-4-1.bmp\"},",
             "{x: -1024, y: -20, width: 1024, height: 768, image: \"file:///p/w/it's.bmp\"},",
             "var every = null;",
             "var g = screenGeometry(d.screen);",
             "if (p.x == g.x && p.y == g.y && p.width == g.width && p.height == g.height)",
             "if (d.wallpaperPlugin != \"org.kde.image\")",
             "if (d.readConfig(\"FillMode\") != mode)",
             "throw new Error(",
         }) {
        EXPECT_NE(script.find(expected), std::string::npos) << expected;
    }
}

TEST(DesktopToolCommandsTest, GnomeSpansAPictureOverSeveralMonitors)
{
    const WallpaperValues tiled = computeWallpaperValues("x", 0, 0, 0);
    const struct {
        GnomeFlavour flavour;
        std::size_t monitors;
        const char *options;
    } cases[] = {{GnomeFlavour::Gnome, 1, "'wallpaper'"}, {GnomeFlavour::Gnome, 2, "'spanned'"},
                 {GnomeFlavour::Cinnamon, 3, "'spanned'"}, {GnomeFlavour::Mate, 2, "'spanned'"},
                 {GnomeFlavour::Mate, 0, "'wallpaper'"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.monitors);
        const auto commands = GnomeFamilyBackend::commands(c.flavour, "/p/S.bmp", tiled, c.monitors);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands[0].arguments.at(2), "picture-options");
        EXPECT_EQ(commands[0].arguments.at(3), c.options);
    }
}

ToolCommand xfconfSet(const char *property, const char *type, const char *value)
{
    return {"xfconf-query", args({"-c", "xfce4-desktop", "-p", property, "-n", "-t", type, "-s", value})};
}

// Every monitor gets its own picture under its connector's name, on every workspace that has
// a backdrop; a connected monitor without properties gets them; a monitor no longer connected
// is left as it is; with single-workspace-mode only that workspace is set.
TEST(DesktopToolCommandsTest, XfceGivesEachMonitorItsPictureOnEveryWorkspace)
{
    const std::vector<MonitorPicture> pictures = {{"DUMMY0", "/p/w/Tolvan-monitor-2-1.bmp"},
                                                  {"DUMMY1", "/p/w/Tolvan-monitor-2-2.bmp"}};
    const WallpaperValues tiled = computeWallpaperValues("x", 0, 0, 0);
    const QByteArray listed = "/backdrop/screen0/monitorDUMMY0/workspace0/last-image   /usr/share/a.svg\n"
                              "/backdrop/screen0/monitorDUMMY0/workspace2/last-image   /usr/share/a.svg\n"
                              "/backdrop/screen0/monitorHDMI-9/workspace1/image-style  5\n"
                              "/backdrop/single-workspace-mode                         false\n"
                              "/desktop-icons/style                                    2\n";
    const std::vector<ToolCommand> expected = {
        xfconfSet("/backdrop/screen0/monitorDUMMY0/workspace0/image-style", "int", "2"),
        xfconfSet("/backdrop/screen0/monitorDUMMY0/workspace0/last-image", "string", "/p/w/Tolvan-monitor-2-1.bmp"),
        xfconfSet("/backdrop/screen0/monitorDUMMY0/workspace1/image-style", "int", "2"),
        xfconfSet("/backdrop/screen0/monitorDUMMY0/workspace1/last-image", "string", "/p/w/Tolvan-monitor-2-1.bmp"),
        xfconfSet("/backdrop/screen0/monitorDUMMY0/workspace2/image-style", "int", "2"),
        xfconfSet("/backdrop/screen0/monitorDUMMY0/workspace2/last-image", "string", "/p/w/Tolvan-monitor-2-1.bmp"),
        xfconfSet("/backdrop/screen0/monitorDUMMY1/workspace0/image-style", "int", "2"),
        xfconfSet("/backdrop/screen0/monitorDUMMY1/workspace0/last-image", "string", "/p/w/Tolvan-monitor-2-2.bmp"),
        xfconfSet("/backdrop/screen0/monitorDUMMY1/workspace1/image-style", "int", "2"),
        xfconfSet("/backdrop/screen0/monitorDUMMY1/workspace1/last-image", "string", "/p/w/Tolvan-monitor-2-2.bmp"),
        xfconfSet("/backdrop/screen0/monitorDUMMY1/workspace2/image-style", "int", "2"),
        xfconfSet("/backdrop/screen0/monitorDUMMY1/workspace2/last-image", "string", "/p/w/Tolvan-monitor-2-2.bmp"),
    };
    EXPECT_EQ(XfceBackend::commands(listed, pictures, tiled), expected);

    const QByteArray single = listed + "/backdrop/single-workspace-number   2\n"
                                       "/backdrop/single-workspace-mode     true\n";
    const std::vector<ToolCommand> expectedSingle = {expected[4], expected[5], expected[10], expected[11]};
    EXPECT_EQ(XfceBackend::commands(single, pictures, tiled), expectedSingle);

    const std::vector<ToolCommand> empty = {expected[0], expected[1], expected[6], expected[7]};
    EXPECT_EQ(XfceBackend::commands("", pictures, tiled), empty);

    // A backdrop that already has the style gets only its picture; another style is set anew.
    const QByteArray styled = listed + "/backdrop/screen0/monitorDUMMY0/workspace2/image-style  2\n"
                                       "/backdrop/screen0/monitorDUMMY1/workspace0/image-style  5\n";
    std::vector<ToolCommand> onlyNeeded = expected;
    onlyNeeded.erase(onlyNeeded.begin() + 4);
    EXPECT_EQ(XfceBackend::commands(styled, pictures, tiled), onlyNeeded);
}

TEST(DesktopToolCommandsTest, PcmanfmShowsThePictureOneToOne)
{
    EXPECT_EQ(PcmanfmBackend::command(PcmanfmFlavour::Lxqt, "/p/w/T 1.bmp", 2),
              (ToolCommand{"pcmanfm-qt", args({"--set-wallpaper=/p/w/T 1.bmp", "--wallpaper-mode=tile"})}));
    EXPECT_EQ(PcmanfmBackend::command(PcmanfmFlavour::Lxde, "/p/w/T.bmp", 1),
              (ToolCommand{"pcmanfm", args({"--set-wallpaper=/p/w/T.bmp", "--wallpaper-mode=tile"})}));
    EXPECT_EQ(PcmanfmBackend::command(PcmanfmFlavour::Lxde, "/p/w/T.bmp", 2),
              (ToolCommand{"pcmanfm", args({"--set-wallpaper=/p/w/T.bmp", "--wallpaper-mode=screen"})}));
}

} // namespace
} // namespace tolvan
