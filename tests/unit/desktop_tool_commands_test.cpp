#include "platform/desktop/gnome_family_backend.h"
#include "platform/desktop/kde_plasma_backend.h"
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
    EXPECT_EQ(XfceBackend::listCommand(), (ToolCommand{"xfconf-query", args({"-c", "xfce4-desktop", "-l"})}));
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

TEST(DesktopToolCommandsTest, KdeScriptWritesImageAndTileModeForEveryDesktop)
{
    const std::string script =
        KdePlasmaBackend::script("/p/\"x\"/Tolvan-2.bmp", computeWallpaperValues("x", 0, 0, 0));
    EXPECT_NE(script.find("desktops()"), std::string::npos);
    EXPECT_NE(script.find("d.wallpaperPlugin = \"org.kde.image\";"), std::string::npos);
    EXPECT_NE(script.find("d.writeConfig(\"FillMode\", 3);"), std::string::npos);
    EXPECT_NE(script.find("d.writeConfig(\"Image\", \"file:///p/%22x%22/Tolvan-2.bmp\");"), std::string::npos);

    const std::string centred = KdePlasmaBackend::script("/p/T.bmp", computeWallpaperValues("x", 1, 0, 0));
    EXPECT_NE(centred.find("d.writeConfig(\"FillMode\", 6);"), std::string::npos);

    const ToolCommand command = KdePlasmaBackend::command("print(1)");
    EXPECT_EQ(command.program, "dbus-send");
    EXPECT_EQ(command.arguments,
              args({"--session", "--print-reply", "--dest=org.kde.plasmashell", "/PlasmaShell",
                    "org.kde.PlasmaShell.evaluateScript", "string:print(1)"}));
}

} // namespace
} // namespace tolvan
