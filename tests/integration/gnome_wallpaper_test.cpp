/*
 * Tests the GNOME-family wallpaper path against a private GSettings keyfile store and a private X
 * server. WallpaperSetter picks a desktop backend from XDG_CURRENT_DESKTOP beside a root-window
 * backend, and the tests read the keyfile back to check the stored picture-uri, its dark twin and
 * picture-options. SetUp points HOME, XDG_CONFIG_HOME, GSETTINGS_BACKEND and DISPLAY at the
 * temporary home and server before each test body runs, so the keyfile writes land under that
 * home. Tests that switch to stores which cannot take the change check that the root window shows
 * the picture instead and that the user is told once.
 */
#include "integration/bmp_test_file.h"
#include "integration/xvfb_display.h"

#include "platform/desktop/gnome_family_backend.h"
#include "platform/desktop/set_wallpaper_ext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string &path)
{
    // A file that cannot be opened leaves the stream empty, so a missing keyfile reads as an empty
    // string and its groups as empty maps.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The text held by a GVariant string as GLib prints it: '...' or "..." with backslash escapes.
std::string unquoteGVariant(const std::string &printed)
{
    // Anything not wrapped in matching quotes, such as a boolean, comes back as a marker holding
    // the printed text, so a failing comparison shows what was stored.
    if (printed.size() < 2 || (printed.front() != '\'' && printed.front() != '"') || printed.back() != printed.front())
        return "<not a string: " + printed + ">";
    std::string text;
    for (std::size_t i = 1; i + 1 < printed.size(); ++i) {
        // A backslash drops itself and keeps the next character: 'it\'s' gives it's. A backslash
        // just before the closing quote fails i + 2 < size and is kept as it is.
        if (printed[i] == '\\' && i + 2 < printed.size())
            ++i;
        text += printed[i];
    }
    return text;
}

// GSettings' keyfile backend: "[schema/path]" groups of "key=GVariant text" lines.
std::map<std::string, std::string> keyfileGroup(const std::string &path, const std::string &group)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(readFile(path));
    std::string line;
    bool inGroup = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') {
            // Every header line resets the flag, so only lines between the wanted header and the
            // next header are read.
            inGroup = line == "[" + group + "]";
        } else if (inGroup) {
            const std::size_t equals = line.find('=');
            // The key is everything before the first '=' with no trimming; lines without '=' are
            // skipped, and a repeated key keeps its last value.
            if (equals != std::string::npos)
                values[line.substr(0, equals)] = unquoteGVariant(line.substr(equals + 1));
        }
    }
    return values;
}

std::set<std::string> fileNames(const std::string &folder)
{
    std::set<std::string> names;
    // Only the bare names are kept, sorted by the set, so a test can compare the folder's contents
    // with a literal set.
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A private GSettings store (keyfile backend under a temporary home) and a private X server.
class GnomeWallpaperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(server_.isRunning());
        const std::string home = home_.path().toStdString();
        // The folder name holds a space and both quote characters, so the path must come back
        // whole through the GVariant quoting and the file URI.
        programFolder_ = home + "/Tolvan 'map' \"x\"/";
        fs::create_directories(programFolder_);
        keyfile_ = home + "/config/glib-2.0/settings/keyfile";
        qputenv("HOME", home.c_str());
        qputenv("XDG_CONFIG_HOME", (home + "/config").c_str());
        // The keyfile backend makes GSettings write plain text under XDG_CONFIG_HOME, which
        // keyfileGroup can read without a session bus.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("DISPLAY", server_.name().c_str());
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    }

    void TearDown() override { qunsetenv("XDG_CURRENT_DESKTOP"); }

    std::map<std::string, std::string> background() const
    {
        // Reads the keyfile afresh on each call, so the values reflect the latest change.
        return keyfileGroup(keyfile_, "org/gnome/desktop/background");
    }

    QTemporaryDir home_;
    XvfbDisplay server_{"640x480x24"};
    std::string programFolder_;
    std::string keyfile_;
};

TEST_F(GnomeWallpaperTest, EachChangeNamesAFreshCopyAndOldCopiesGo)
{
    WallpaperSetter setter(programFolder_);
    ASSERT_NE(setter.desktopBackend(), nullptr);
    EXPECT_EQ(setter.desktopBackend()->name(), "gnome");
    ASSERT_NE(setter.rootWindowBackend(), nullptr);
    EXPECT_EQ(setter.rootWindowBackend()->name(), "x11-root");

    const std::string wallpaperFolder = programFolder_ + "wallpaper/";
    std::vector<std::string> shown;
    // Each change uses a different pattern seed, so the copy's bytes can be matched to that
    // change.
    for (int change = 1; change <= 3; ++change) {
        SCOPED_TRACE(change);
        ASSERT_TRUE(TestPicture::pattern(40, 30, change).writeBmp(setter.wallpaperFile()));
        setter.SetWallpaperExt(setter.wallpaperFile(), 0, 0, 0);
        ASSERT_TRUE(setter.lastApplied().has_value());
        // GNOME draws its own background: a root-window picture would never be seen.
        EXPECT_FALSE(setter.lastApplied()->rootWindowApplied);
        EXPECT_TRUE(setter.lastApplied()->desktopApplied);

        const auto values = background();
        ASSERT_EQ(values.count("picture-uri"), 1u) << readFile(keyfile_);
        EXPECT_EQ(values.at("picture-options"), "wallpaper");
        // The dark-style URI names the same copy, so both styles show one picture.
        EXPECT_EQ(values.at("picture-uri-dark"), values.at("picture-uri"));
        const QUrl uri(QString::fromStdString(values.at("picture-uri")), QUrl::StrictMode);
        ASSERT_TRUE(uri.isLocalFile()) << values.at("picture-uri");
        const std::string path = uri.toLocalFile().toStdString();
        // Copies are numbered by change: the second change names wallpaperFolder + "Tolvan-2.bmp".
        EXPECT_EQ(path, wallpaperFolder + "Tolvan-" + std::to_string(change) + ".bmp");
        EXPECT_EQ(readFile(path), readFile(setter.wallpaperFile()));
        shown.push_back(path);
    }
    EXPECT_NE(shown[0], shown[1]);
    // After three changes the copy of the first is gone and only the last two remain.
    EXPECT_EQ(fileNames(wallpaperFolder), (std::set<std::string>{"Tolvan-2.bmp", "Tolvan-3.bmp"}));
}

TEST_F(GnomeWallpaperTest, PictureOptionsFollowThePlacement)
{
    const struct {
        int code;
        const char *options;
    } cases[] = {{2, "stretched"}, {1, "centered"}, {3, "centered"}, {0, "wallpaper"}};
    GnomeFamilyBackend backend(GnomeFlavour::Gnome, programFolder_ + "wallpaper/");
    const std::string bitmap = programFolder_ + "Tolvan.bmp";
    ASSERT_TRUE(TestPicture::pattern(8, 8, 1).writeBmp(bitmap));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The backend is driven directly here, without a WallpaperSetter, so only the placement
        // code varies between cases.
        ASSERT_TRUE(backend.apply(bitmap, computeWallpaperValues(bitmap, c.code, 100, 50)));
        EXPECT_EQ(background()["picture-options"], c.options);
    }
}

// A store that cannot take the change fails it, twice, and the root window shows the
// wallpaper instead; what the user was told.
std::vector<QString> toldOverTwoFailedChanges(const std::string &programFolder)
{
    std::vector<QString> told;
    // Each message is kept in its Dutch text; callers count them to show that a repeated failure
    // is not told again.
    WallpaperSetter setter(programFolder, [&](const Message &message) { told.push_back(dutchMessage(message)); });
    EXPECT_TRUE(TestPicture::pattern(40, 30, 1).writeBmp(setter.wallpaperFile()));
    for (int change = 0; change < 2; ++change) {
        setter.SetWallpaperExt(setter.wallpaperFile(), 0, 0, 0);
        EXPECT_TRUE(setter.lastApplied().has_value());
        // The && guards keep a missing result from being dereferenced, so the helper reports
        // failures instead of crashing.
        EXPECT_FALSE(setter.lastApplied() && setter.lastApplied()->desktopApplied);
        EXPECT_TRUE(setter.lastApplied() && setter.lastApplied()->rootWindowApplied);
    }
    return told;
}

// dconf out of reach (no session bus) and no store at all (GIO's memory of this process, when
// dconf's module is missing): each is told once.
TEST_F(GnomeWallpaperTest, AStoreOutOfReachIsToldOnce)
{
    qputenv("GSETTINGS_BACKEND", "dconf");
    // The bus address names a socket path that does not exist in the program folder, so dconf
    // cannot be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString("unix:path=" + programFolder_ + "no-bus"));
    const std::vector<QString> told = toldOverTwoFailedChanges(programFolder_);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Tolvan kan de achtergrond van GNOME niet instellen: de opslag van "
                                                  "de instellingen (dconf) is niet bereikbaar over D-Bus (")))
        << told[0].toStdString();
}

TEST_F(GnomeWallpaperTest, NoStoreAtAllIsToldOnce)
{
    qputenv("GSETTINGS_BACKEND", "memory");
    const std::vector<QString> told = toldOverTwoFailedChanges(programFolder_);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].contains(QStringLiteral("sudo apt install dconf-gsettings-backend)"))) << told[0].toStdString();
}

TEST_F(GnomeWallpaperTest, DesktopWithoutItsSettingsIsNotFatal)
{
    // The MATE schema is not installed here: its settings cannot be written.
    qputenv("XDG_CURRENT_DESKTOP", "MATE");
    std::vector<QString> told;
    WallpaperSetter setter(programFolder_, [&](const Message &message) { told.push_back(dutchMessage(message)); });
    ASSERT_NE(setter.desktopBackend(), nullptr);
    EXPECT_EQ(setter.desktopBackend()->name(), "mate");
    ASSERT_TRUE(TestPicture::pattern(16, 16, 4).writeBmp(setter.wallpaperFile()));
    // A Windows-style name is passed, yet the picture shown is the setter's own bitmap file; the
    // result keeps both.
    setter.SetWallpaperExt("C:\\elders.bmp", 0, 0, 0);
    ASSERT_TRUE(setter.lastApplied().has_value());
    EXPECT_EQ(setter.lastApplied()->values.wallpaper, "C:\\elders.bmp");
    EXPECT_EQ(setter.lastApplied()->bitmapPath, setter.wallpaperFile());
    // The desktop refused it: the root window shows it instead.
    EXPECT_TRUE(setter.lastApplied()->rootWindowApplied);
    EXPECT_FALSE(setter.lastApplied()->desktopApplied);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].contains(QStringLiteral("de instellingen org.mate.background ontbreken. Installeer het pakket "
                                                "\"mate-desktop-common\"")))
        << told[0].toStdString();

    // For "i3" the setter still has a desktop backend, named "none".
    qputenv("XDG_CURRENT_DESKTOP", "i3");
    EXPECT_EQ(WallpaperSetter(programFolder_).desktopBackend()->name(), "none");
}

} // namespace
} // namespace tolvan
