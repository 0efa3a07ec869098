/*
 * Checks the exact commands and settings each desktop backend builds, without running any tool. It
 * covers the JavaScript string quoting, the GNOME, Cinnamon and MATE settings, the xfconf
 * properties derived from a channel listing, the Plasma script and its dbus-send call, and the
 * pcmanfm arguments. Each builder is a static function taking the picture path or per-monitor
 * pictures plus the WallpaperValues from computeWallpaperValues, so every expected value can be
 * written out in full.
 */
#include "platform/desktop/gnome_family_backend.h"
#include "platform/desktop/kde_plasma_backend.h"
#include "platform/desktop/pcmanfm_backend.h"
#include "platform/desktop/quoted_text.h"
#include "platform/desktop/wallpaper_values.h"
#include "platform/desktop/xfce_backend.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

// Turns C strings into the QStringList that ToolCommand holds as its arguments.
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
        const char *javascript;
    } cases[] = {
        {"/home/a/Tolvan-1.bmp", "\"/home/a/Tolvan-1.bmp\""},
        {"it's", "\"it's\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nbreak", "\"line\\u000abreak\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"a\xe2\x80\xa8z", "\"a\\u2028z\""},
        {"", "\"\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(javascriptStringLiteral(c.text), c.javascript);
    }
}

TEST(DesktopToolCommandsTest, GnomeFamilySetsOptionsAndPicture)
{
    using Settings = std::vector<GnomeFamilyBackend::Setting>;
    // The second argument of computeWallpaperValues picks the placement. The cases below show 0
    // giving picture-options wallpaper, 1 centered and 2 stretched.
    const WallpaperValues tiled = computeWallpaperValues("/p/Tolvan.bmp", 0, 0, 0);
    const std::string path = "/p/wallpaper/Tolvan-7.bmp";

    // Only GNOME also sets picture-uri-dark, to the same URI. Cinnamon sets only picture-uri, and
    // MATE takes the plain path in picture-filename with its spaces and quote unchanged.
    EXPECT_EQ(GnomeFamilyBackend::settings(GnomeFlavour::Gnome, path, tiled),
              (Settings{{"picture-options", "wallpaper"},
                        {"picture-uri", "file:///p/wallpaper/Tolvan-7.bmp"},
                        {"picture-uri-dark", "file:///p/wallpaper/Tolvan-7.bmp"}}));
    EXPECT_EQ(GnomeFamilyBackend::settings(GnomeFlavour::Cinnamon, path, computeWallpaperValues("x", 2, 0, 0)),
              (Settings{{"picture-options", "stretched"}, {"picture-uri", "file:///p/wallpaper/Tolvan-7.bmp"}}));
    EXPECT_EQ(GnomeFamilyBackend::settings(GnomeFlavour::Mate, "/my pics/it's/T.bmp",
                                           computeWallpaperValues("x", 1, 0, 0)),
              (Settings{{"picture-options", "centered"}, {"picture-filename", "/my pics/it's/T.bmp"}}));
}

TEST(DesktopToolCommandsTest, GnomeUriIsPercentEncoded)
{
    const auto settings = GnomeFamilyBackend::settings(GnomeFlavour::Gnome, "/a b/caf\xc3\xa9/x#1.bmp",
                                                       computeWallpaperValues("x", 0, 0, 0));
    ASSERT_EQ(settings.size(), 3u);
    // The URI percent-encodes the space, each byte of the non-ASCII letter, and the # that would
    // otherwise start a fragment.
    EXPECT_EQ(settings[1].second, "file:///a%20b/caf%C3%A9/x%231.bmp");
}

// The channel's listing as xfconfd gives it: each property with its value.
QVariantMap listing(std::initializer_list<std::pair<const char *, QVariant>> properties)
{
    QVariantMap map;
    for (const auto &[name, value] : properties)
        map.insert(QString::fromLatin1(name), value);
    return map;
}

TEST(DesktopToolCommandsTest, XfceSetsEveryListedBackdrop)
{
    // The result holds only the two backdrops that have a last-image; keys outside /backdrop/,
    // such as -evil/last-image and /desktop-icons/style, are left out.
    const QVariantMap listed = listing({{"/backdrop/screen0/monitorHDMI-1/workspace0/color-style", 0},
                                        {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/a.png"},
                                        {"/backdrop/screen0/monitorDP-2/workspace1/last-image", "/b.png"},
                                        {"-evil/last-image", "/c.png"},
                                        {"/desktop-icons/style", 2}});
    // The output comes in property order, with each backdrop's image-style before its last-image;
    // the tiled placement gives image-style 2.
    const std::vector<XfconfSetting> expected = {
        {"/backdrop/screen0/monitorDP-2/workspace1/image-style", 2},
        {"/backdrop/screen0/monitorDP-2/workspace1/last-image", "/p/wallpaper/Tolvan-3.bmp"},
        {"/backdrop/screen0/monitorHDMI-1/workspace0/image-style", 2},
        {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/p/wallpaper/Tolvan-3.bmp"},
    };
    // The picture path is the same for every listed backdrop, because this form takes a single
    // path rather than per-monitor pictures.
    EXPECT_EQ(XfceBackend::settings(listed, "/p/wallpaper/Tolvan-3.bmp", computeWallpaperValues("x", 0, 0, 0)),
              expected);
    // An int stays an int: xfdesktop reads image-style as one.
    EXPECT_EQ(expected[0].value.typeId(), QMetaType::Int);
}

TEST(DesktopToolCommandsTest, XfceCreatesFirstBackdropWhenNoneListed)
{
    const std::vector<XfconfSetting> expected = {
        {"/backdrop/screen0/monitor0/workspace0/image-style", 3},
        {"/backdrop/screen0/monitor0/workspace0/last-image", "/p/T.bmp"},
    };
    // With an empty listing the first backdrop, monitor0 workspace0, is created, and the stretched
    // placement (2) gives image-style 3.
    EXPECT_EQ(XfceBackend::settings({}, "/p/T.bmp", computeWallpaperValues("x", 2, 0, 0)), expected);
}

TEST(DesktopToolCommandsTest, KdeScriptWithoutMonitorsWritesImageAndModeForEveryDesktop)
{
    // With no monitor pictures, parts stays empty and the script walks desktops(), writing the one
    // picture held in every to each. The tiled placement gives mode 3, the centred one mode 6.
    const std::string script =
        KdePlasmaBackend::script({}, "/p/\"x\"/Tolvan-2.bmp", computeWallpaperValues("x", 0, 0, 0));
    EXPECT_NE(script.find("desktops()"), std::string::npos);
    EXPECT_NE(script.find("var parts = [];"), std::string::npos);
    // Double quotes in the path are percent-encoded in the URI, so the literal needs no backslash
    // escapes.
    EXPECT_NE(script.find("var every = \"file:///p/%22x%22/Tolvan-2.bmp\";"), std::string::npos);
    EXPECT_NE(script.find("var mode = 3;"), std::string::npos);
    EXPECT_NE(script.find("d.writeConfig(\"Image\", image);"), std::string::npos);

    const std::string centred = KdePlasmaBackend::script({}, "/p/T.bmp", computeWallpaperValues("x", 1, 0, 0));
    EXPECT_NE(centred.find("var mode = 6;"), std::string::npos);

    // The whole script travels to plasmashell's evaluateScript as a single string: argument of
    // dbus-send.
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
    // Each part is written as a JavaScript object holding the rectangle and a file URI, with
    // negative coordinates kept as they are. The single quote in it's.bmp stays unescaped inside
    // the double-quoted literal. Only fragments are searched for, so their order in the script is
    // not checked.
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
    } cases[] = {{GnomeFlavour::Gnome, 1, "wallpaper"}, {GnomeFlavour::Gnome, 2, "spanned"},
                 {GnomeFlavour::Cinnamon, 3, "spanned"}, {GnomeFlavour::Mate, 2, "spanned"},
                 {GnomeFlavour::Mate, 0, "wallpaper"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.monitors);
        // The fourth argument is the monitor count. In these cases two or more gives spanned for
        // every flavour, while one or zero keeps the placement's own option.
        const auto settings = GnomeFamilyBackend::settings(c.flavour, "/p/S.bmp", tiled, c.monitors);
        ASSERT_FALSE(settings.empty());
        EXPECT_EQ(settings[0], (GnomeFamilyBackend::Setting{"picture-options", c.options}));
    }
}

// Every monitor gets its own picture under its connector's name, on every workspace that has
// a backdrop; a connected monitor without properties gets them; a monitor no longer connected
// is left as it is; with single-workspace-mode only that workspace is set.
TEST(DesktopToolCommandsTest, XfceGivesEachMonitorItsPictureOnEveryWorkspace)
{
    // Pictures are keyed by connector name, which becomes the monitor part of each property path.
    const std::vector<MonitorPicture> pictures = {{"DUMMY0", "/p/w/Tolvan-monitor-2-1.bmp"},
                                                  {"DUMMY1", "/p/w/Tolvan-monitor-2-2.bmp"}};
    const WallpaperValues tiled = computeWallpaperValues("x", 0, 0, 0);
    // The listing shows workspaces 0 and 2 for DUMMY0 and workspace 1 only for HDMI-9, which is
    // not in the pictures. The expected result gives both connected monitors every workspace from
    // 0 to 2 and writes nothing for HDMI-9.
    const QVariantMap listed = listing({{"/backdrop/screen0/monitorDUMMY0/workspace0/last-image", "/usr/share/a.svg"},
                                        {"/backdrop/screen0/monitorDUMMY0/workspace2/last-image", "/usr/share/a.svg"},
                                        {"/backdrop/screen0/monitorHDMI-9/workspace1/image-style", 5},
                                        {"/backdrop/single-workspace-mode", false},
                                        {"/desktop-icons/style", 2}});
    const QString first = QStringLiteral("/p/w/Tolvan-monitor-2-1.bmp");
    const QString second = QStringLiteral("/p/w/Tolvan-monitor-2-2.bmp");
    const std::vector<XfconfSetting> expected = {
        {"/backdrop/screen0/monitorDUMMY0/workspace0/image-style", 2},
        {"/backdrop/screen0/monitorDUMMY0/workspace0/last-image", first},
        {"/backdrop/screen0/monitorDUMMY0/workspace1/image-style", 2},
        {"/backdrop/screen0/monitorDUMMY0/workspace1/last-image", first},
        {"/backdrop/screen0/monitorDUMMY0/workspace2/image-style", 2},
        {"/backdrop/screen0/monitorDUMMY0/workspace2/last-image", first},
        {"/backdrop/screen0/monitorDUMMY1/workspace0/image-style", 2},
        {"/backdrop/screen0/monitorDUMMY1/workspace0/last-image", second},
        {"/backdrop/screen0/monitorDUMMY1/workspace1/image-style", 2},
        {"/backdrop/screen0/monitorDUMMY1/workspace1/last-image", second},
        {"/backdrop/screen0/monitorDUMMY1/workspace2/image-style", 2},
        {"/backdrop/screen0/monitorDUMMY1/workspace2/last-image", second},
    };
    EXPECT_EQ(XfceBackend::settings(listed, pictures, tiled), expected);

    // With single-workspace-mode true and number 2, only the workspace2 entries of each monitor
    // remain.
    QVariantMap single = listed;
    single.insert(QStringLiteral("/backdrop/single-workspace-number"), 2);
    single.insert(QStringLiteral("/backdrop/single-workspace-mode"), true);
    const std::vector<XfconfSetting> expectedSingle = {expected[4], expected[5], expected[10], expected[11]};
    EXPECT_EQ(XfceBackend::settings(single, pictures, tiled), expectedSingle);

    // With nothing listed, each monitor gets workspace0 only.
    const std::vector<XfconfSetting> empty = {expected[0], expected[1], expected[6], expected[7]};
    EXPECT_EQ(XfceBackend::settings({}, pictures, tiled), empty);

    // A backdrop that already has the style gets only its picture; another style is set anew.
    QVariantMap styled = listed;
    styled.insert(QStringLiteral("/backdrop/screen0/monitorDUMMY0/workspace2/image-style"), 2);
    styled.insert(QStringLiteral("/backdrop/screen0/monitorDUMMY1/workspace0/image-style"), 5);
    std::vector<XfconfSetting> onlyNeeded = expected;
    // Entry 4, DUMMY0 workspace2's image-style, is dropped because style 2 is already set. DUMMY1
    // workspace0 had style 5, so its image-style is still written.
    onlyNeeded.erase(onlyNeeded.begin() + 4);
    EXPECT_EQ(XfceBackend::settings(styled, pictures, tiled), onlyNeeded);
}

TEST(DesktopToolCommandsTest, PcmanfmShowsThePictureOneToOne)
{
    // The third argument is the monitor count. LXQt with two monitors still tiles, while LXDE
    // tiles for one monitor and uses screen mode for two. A path with a space stays inside the
    // single --set-wallpaper argument.
    EXPECT_EQ(PcmanfmBackend::command(PcmanfmFlavour::Lxqt, "/p/w/T 1.bmp", 2),
              (ToolCommand{"pcmanfm-qt", args({"--set-wallpaper=/p/w/T 1.bmp", "--wallpaper-mode=tile"})}));
    EXPECT_EQ(PcmanfmBackend::command(PcmanfmFlavour::Lxde, "/p/w/T.bmp", 1),
              (ToolCommand{"pcmanfm", args({"--set-wallpaper=/p/w/T.bmp", "--wallpaper-mode=tile"})}));
    EXPECT_EQ(PcmanfmBackend::command(PcmanfmFlavour::Lxde, "/p/w/T.bmp", 2),
              (ToolCommand{"pcmanfm", args({"--set-wallpaper=/p/w/T.bmp", "--wallpaper-mode=screen"})}));
}

} // namespace
} // namespace tolvan
