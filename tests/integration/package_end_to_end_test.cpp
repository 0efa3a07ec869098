// The real program on a private X server, driven from outside: packages handed over by the
// real importer (also through the file association), and the global hot key.

#include "core/ini_file.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <xcb/xcb.h>

#include "integration/runtime_folder.h"
#include "integration/test_package.h"
#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Shared by every importer wait and by the association test's poll, so one slow hand-over fails a
// test only after two minutes.
constexpr int kImporterDeadlineMs = 120000;
// A starter picture; its JPEG bytes make a real package picture.
constexpr const char *kStarterPicture = "images/2512140010003.jpg";
// quietConfig names this id in imgnum as the current picture, which is why the hot key test can
// assert it right after start-up.
constexpr const char *kStarterId = "2512140010003";

// No online check, no automatic change: the only changes are the ones a test makes.
std::string quietConfig(const std::string &extra)
{
    // The extra text is spliced in just before the [kalender] section, so it must end with "\r\n"
    // or its last key would run into the section header; every config built here starts from
    // imgnum set to the starter and image=2.
    return "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nplaatsing=3\r\nwisseling=4\r\nimgnum="
           + std::string(kStarterId) + "\r\nimage=2\r\n" + extra + "[kalender]\r\ntoon=0\r\n";
}

// A timed-out or crashed importer leaves exitCode at -1, so the tests' EXPECT_EQ(exitCode, 0)
// fails in both cases.
struct ImporterRun {
    bool finished = false;
    int exitCode = -1;
};

// Returns without waiting, so callers can start many importers that run side by side before any of
// them is awaited.
std::unique_ptr<QProcess> startImporter(const StagedProgram &program, const XvfbDisplay &server,
                                        const QProcessEnvironment &extra, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY points the importer at the private server rather than at whatever display the test
    // runner has.
    environment.insert("DISPLAY", QString::fromStdString(server.name()));
    // Inserted after DISPLAY, so the extra variables (such as the runtime folder) override system
    // values of the same name.
    environment.insert(extra);
    process->setProcessEnvironment(environment);
    // The arguments go over exactly as given; one test deliberately splits a path at its spaces.
    process->start(QString::fromStdString(program.file("importer")), arguments);
    return process;
}

ImporterRun waitForImporter(QProcess &process)
{
    ImporterRun run;
    // waitForFinished returns false when the deadline passes.
    run.finished = process.waitForFinished(kImporterDeadlineMs);
    // A crash still counts as finished, but its exit code is not read, so it stays -1.
    if (run.finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// The lines of a table file that start with `prefix`.
int linesStartingWith(const std::string &path, const std::string &prefix)
{
    // Binary mode keeps the '\r' of "\r\n" lines; it sits at the end, so prefixes are unaffected.
    // A missing file yields no lines and a count of 0.
    std::ifstream in(path, std::ios::binary);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

std::vector<std::string> packagesLeft(const StagedProgram &program)
{
    std::vector<std::string> names;
    // Directory order is unspecified; the only caller that compares names expects one entry, so
    // order never matters there.
    for (const auto &entry : fs::directory_iterator(program.file("import")))
        names.push_back(entry.path().filename().string());
    return names;
}

// Empty when the root window shows exactly "Tolvan.bmp", else what differs.
std::string rootShowsWallpaperFile(const XvfbDisplay &server, const StagedProgram &program)
{
    // A fresh X connection is opened for each check, so it reads the root window as it is at that
    // moment.
    return XObserver(server.name()).rootShows(program.file("Tolvan.bmp"));
}

// The folder name and the package path both contain spaces, and the path is handed over in pieces.
TEST(PackageEndToEndTest, ImporterHandsAPackageFromAFolderWithSpacesToTheRunningProgram)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program(QStringLiteral("Tolvan map"));
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    // "Download instellen als achtergrond": the imported picture becomes the wallpaper.
    program.writeConfig(quietConfig("download=1\r\n"));
    // The program and the importer get the same runtime environment; that shared folder is where
    // each running program's socket appears (see the socket count in the two-folder test).
    const RuntimeFolder runtime;
    waitForStartUp(server, program, runtime.environment());

    // Another picture than the one shown at start, so the new wallpaper differs.
    const std::string jpeg = fileBytes(program.file("images/2512140010005.jpg"));
    // Both files must be non-empty, otherwise the later inequality of wallpaper bytes would prove
    // nothing.
    ASSERT_FALSE(jpeg.empty());
    const std::string atStart = fileBytes(program.file("Tolvan.bmp"));
    ASSERT_FALSE(atStart.empty());
    const std::string id = "0912140420001";
    // QTemporaryDir replaces the XXXXXX, giving a unique folder whose name still holds a space.
    QTemporaryDir downloads(QDir::tempPath() + "/Mijn downloads-XXXXXX");
    const std::string package = downloads.path().toStdString() + "/Zomer vakantie 2009.tvp";
    writeBytes(package, packageBytes("Strand", "Vakantie", id, jpeg));

    // A file manager that does not quote hands the path over in pieces; the importer joins them.
    auto importer = startImporter(program, server, runtime.environment(),
                                  QString::fromStdString(package).split(' '));
    const ImporterRun run = waitForImporter(*importer);
    ASSERT_TRUE(run.finished) << "importer did not end:\n" << program.output();
    EXPECT_EQ(run.exitCode, 0);

    // The importer ends only after the program has handled the package.
    EXPECT_EQ(fileBytes(program.file("images/" + id + ".jpg")), jpeg);
    // The title and the second header line ("Vorne") land in the row; the three-digit field 042
    // equals characters 7 to 9 of the id 0912140420001.
    EXPECT_EQ(linesStartingWith(program.file("images.ini"), id + ";042;Strand;Vorne;;1;"), 1);
    EXPECT_EQ(linesStartingWith(program.file("collecties.ini"), "1;042;Vakantie;"), 1);
    // The import folder holds no leftover copy once the package is handled.
    EXPECT_TRUE(packagesLeft(program).empty());
    EXPECT_NE(fileBytes(program.file("Tolvan.bmp")), atStart) << "the package's picture is not the wallpaper";
    EXPECT_EQ(rootShowsWallpaperFile(server, program), "");
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

TEST(PackageEndToEndTest, TwoHundredImportersAtOnceImportEveryPackageOnce)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    program.writeConfig(quietConfig("download=0\r\n"));
    const RuntimeFolder runtime;
    waitForStartUp(server, program, runtime.environment());

    // Every package carries the same picture, so each stored file can be compared with one set of
    // bytes.
    const std::string jpeg = fileBytes(program.file(kStarterPicture));
    QTemporaryDir downloads;
    constexpr int kCount = 200;
    std::vector<std::string> ids;
    std::vector<std::unique_ptr<QProcess>> importers;
    for (int i = 0; i < kCount; ++i) {
        // The index is zero-padded to four digits: i = 7 gives "10007", then "0007", so the id is
        // 0912140410007; all 200 ids are distinct and share 041.
        const std::string id = "091214041" + std::to_string(10000 + i).substr(1);
        ids.push_back(id);
        const std::string package = downloads.path().toStdString() + "/pakket " + std::to_string(i) + ".tvp";
        writeBytes(package, packageBytes("Foto " + std::to_string(i), "Stapel", id, jpeg));
        // All 200 importers are running before the first wait below, so their hand-overs reach the
        // program concurrently.
        importers.push_back(startImporter(program, server, runtime.environment(), {QString::fromStdString(package)}));
    }
    // Waits in start order; an importer that already ended returns at once.
    for (auto &importer : importers) {
        const ImporterRun run = waitForImporter(*importer);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
    }

    for (const auto &id : ids) {
        SCOPED_TRACE(id);
        // Exactly one row per id catches both a lost package and one imported twice by concurrent
        // handling.
        EXPECT_EQ(linesStartingWith(program.file("images.ini"), id + ";"), 1);
        EXPECT_EQ(fileBytes(program.file("images/" + id + ".jpg")), jpeg);
    }
    // All 200 packages name the collection "Stapel", yet only one collection row may result.
    EXPECT_EQ(linesStartingWith(program.file("collecties.ini"), "1;041;Stapel;"), 1);
    EXPECT_TRUE(packagesLeft(program).empty());
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

TEST(PackageEndToEndTest, EachProgramFolderRunsItsOwnProgramAndOnlyItHearsItsImporter)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram first(QStringLiteral("Tolvan een"));
    StagedProgram second(QStringLiteral("Tolvan twee"));
    ASSERT_TRUE(first.isReady() && second.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    first.writeConfig(quietConfig("download=0\r\n"));
    second.writeConfig(quietConfig("download=0\r\n"));
    const RuntimeFolder runtime;
    // The first program starts through the usual helper, while the second is started directly
    // beside it, from its own folder.
    waitForStartUp(server, first, runtime.environment());
    // Another installation is another program: it starts beside the first one.
    ASSERT_TRUE(second.start(server.name(), runtime.environment()));
    // Each running program adds one socket to the shared runtime folder, so two sockets show that
    // the second did not step aside for the first.
    ASSERT_TRUE(waitUntil([&] { return runtime.sockets().size() == 2; })) << second.output();

    // A package that waits in the second folder would be imported there by any message.
    const std::string jpeg = fileBytes(first.file(kStarterPicture));
    const std::string waitingId = "0912140430001";
    // This package acts as a tripwire: if the second program received any message it would import
    // it, so its presence afterwards shows the importer spoke only to the first program.
    writeBytes(second.file("import/wachtend.tvp"), packageBytes("Wacht", "Tweede", waitingId, jpeg));
    const std::string id = "0912140440001";
    QTemporaryDir downloads;
    const std::string package = downloads.path().toStdString() + "/eerste.tvp";
    writeBytes(package, packageBytes("Eerste", "Eigen", id, jpeg));

    // The importer is taken from the first folder, so only the first program may react.
    auto importer = startImporter(first, server, runtime.environment(), {QString::fromStdString(package)});
    const ImporterRun run = waitForImporter(*importer);
    ASSERT_TRUE(run.finished) << "importer did not end:\n" << first.output();
    EXPECT_EQ(run.exitCode, 0);

    EXPECT_EQ(linesStartingWith(first.file("images.ini"), id + ";"), 1);
    EXPECT_TRUE(packagesLeft(first).empty());
    EXPECT_EQ(linesStartingWith(second.file("images.ini"), id + ";"), 0);
    // The waiting package's id is absent from the second table, confirming the tripwire was not
    // triggered.
    EXPECT_EQ(linesStartingWith(second.file("images.ini"), waitingId + ";"), 0);
    EXPECT_EQ(packagesLeft(second), std::vector<std::string>{"wachtend.tvp"});
    EXPECT_TRUE(first.isRunning()) << first.output();
    EXPECT_TRUE(second.isRunning()) << second.output();
    expectNoSanitizerReport(first);
    expectNoSanitizerReport(second);
}

TEST(PackageEndToEndTest, OpeningAPackageThroughTheAssociationReachesTheRunningProgram)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program(QStringLiteral("Program Files Tolvan"));
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    // The association is only written at a first run, so a staged folder without firstrun.ini
    // could never produce the desktop file awaited below.
    ASSERT_TRUE(fs::exists(program.file("firstrun.ini"))) << "the association is written at the first run";
    program.writeConfig(quietConfig("download=0\r\n"));

    // One private home for the program (which writes the association at its first run) and
    // the desktop that opens the package.
    QTemporaryDir home;
    const RuntimeFolder runtime;
    QProcessEnvironment user = runtime.environment();
    // HOME and the two XDG variables point into a temporary home, so the association file the
    // program writes and the opener's lookup both stay there.
    user.insert("HOME", home.path());
    user.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    user.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    waitForStartUp(server, program, user);
    // The association is written asynchronously after start-up; opening the package before the
    // desktop file exists would find no handler.
    ASSERT_TRUE(waitUntil([&] {
        return fs::exists(home.path().toStdString() + "/.local/share/applications/tolvan-importer.desktop");
    })) << program.output();

    const std::string jpeg = fileBytes(program.file(kStarterPicture));
    const std::string id = "0912140430002";
    const std::string package = home.path().toStdString() + "/Mijn downloads/Winter 2010.tvp";
    writeBytes(package, packageBytes("Sneeuw", "Winter", id, jpeg));

    // An empty string means the opener started without a problem; it does not wait for the import.
    ASSERT_EQ(openLikeTheDesktop(server.name(), user, package), "");

    // The opener returns at once; the importer it started hands the package over.
    EXPECT_TRUE(waitUntil([&] { return linesStartingWith(program.file("images.ini"), id + ";043;Sneeuw;") == 1; },
                          kImporterDeadlineMs))
        << program.output();
    // The stored picture must equal the package's JPEG byte for byte.
    EXPECT_EQ(fileBytes(program.file("images/" + id + ".jpg")), jpeg);
    EXPECT_EQ(linesStartingWith(program.file("collecties.ini"), "1;043;Winter;"), 1);
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

TEST(PackageEndToEndTest, TheHotKeyChangesTheWallpaperFromAnywhere)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    // This config sets no runtime folder, and the program is started below without one.
    program.writeConfig(quietConfig("volgorde=2\r\n"));
    waitForStartUp(server, program);
    // A precondition: the first press must move away from a known current picture.
    ASSERT_EQ(program.config().readString("settings", "imgnum", "?"), kStarterId);

    const std::string atStart = fileBytes(program.file("Tolvan.bmp"));
    ASSERT_FALSE(atStart.empty());
    // xdotool sends the key combination to the private server, not to any window of the program.
    ASSERT_TRUE(server.run("xdotool", {"key", "ctrl+shift+a"}));
    EXPECT_TRUE(waitUntil([&] { return fileBytes(program.file("Tolvan.bmp")) != atStart; })) << program.output();
    // The desktop gets the picture just after the file is written.
    EXPECT_TRUE(waitUntil([&] { return rootShowsWallpaperFile(server, program).empty(); }))
        << rootShowsWallpaperFile(server, program);
    // A change stores the picture it replaces: after a second press that is index 3, the one
    // the first press showed, in order after index 2.
    ASSERT_TRUE(server.run("xdotool", {"key", "ctrl+shift+a"}));
    EXPECT_TRUE(waitUntil([&] { return program.config().readString("settings", "image", "?") == "3"; }))
        << program.output();
    // After two presses imgnum no longer names the starter picture.
    EXPECT_NE(program.config().readString("settings", "imgnum", "?"), kStarterId);
    EXPECT_EQ(rootShowsWallpaperFile(server, program), "");
    expectNoSanitizerReport(program);
}

// Another X client that holds Ctrl+Shift+A.
class KeyHolder {
public:
    // A separate client connection; an X grab lasts only while its connection stays open, so the
    // holder must outlive the program's start-up.
    explicit KeyHolder(const std::string &display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
    // Disconnecting releases the grab.
    ~KeyHolder() { xcb_disconnect(connection_); }
    // Copying is forbidden so that two objects never disconnect the same connection.
    KeyHolder(const KeyHolder &) = delete;
    KeyHolder &operator=(const KeyHolder &) = delete;

    bool grab()
    {
        const xcb_setup_t *setup = xcb_get_setup(connection_);
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        // The range min..max is inclusive: keycodes 8 to 255 give a count of 248.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        // The reply is allocated by xcb and must be released with free.
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        if (!mapping)
            return false;
        std::uint8_t keycode = 0;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        // The table has keysyms_per_keycode entries for each keycode, so i / keysyms_per_keycode
        // gives the keycode offset: with 7 per keycode and a match at i = 266, the offset is 38,
        // giving keycode 8 + 38 = 46; the loop stops at the first match.
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && keycode == 0; ++i) {
            if (symbols[i] == 0x61) // "a"
                keycode = static_cast<std::uint8_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
        }
        std::free(mapping);
        // The checked request makes xcb_request_check wait for the server's answer, so a grab
        // refused because another client already holds the combination shows up here as an error.
        xcb_generic_error_t *error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, keycode,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        // A keycode of 0 means no key produces the keysym, so no grab counts as granted.
        const bool granted = keycode != 0 && error == nullptr;
        std::free(error);
        return granted;
    }

private:
    xcb_connection_t *connection_;
};

TEST(PackageEndToEndTest, AHotKeyHeldElsewhereIsReportedAndStartUpGoesOn)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    // The holder grabs the key before the program exists, so the program's own registration of the
    // hot key is the one that fails.
    KeyHolder holder(server.name());
    ASSERT_TRUE(holder.grab());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    program.writeConfig(quietConfig(""));
    ASSERT_TRUE(program.start(server.name()));

    const std::string message = "Het is niet mogelijk om CTRL+SHIFT+A (HotKey) te gebruiken";
    // The wait also ends if the program exits, so a crash fails fast instead of running to the
    // timeout.
    ASSERT_TRUE(waitUntil([&] { return program.output().find(message) != std::string::npos || !program.isRunning(); }))
        << program.output();
    ASSERT_TRUE(program.isRunning()) << program.output();
    // The message does not hold up start-up: the main window comes while the message is still
    // on the screen (which of the two is mapped first is the X server's business).
    XObserver observer(server.name());
    // Windows titled "Tolvan" at least 600 pixels wide count as the main window; narrower ones
    // count as the message.
    const auto shown = [&](bool mainWindow) {
        const auto sizes = observer.shownWindowSizes("Tolvan");
        return std::any_of(sizes.begin(), sizes.end(),
                           [&](const auto &size) { return (size.first >= 600) == mainWindow; });
    };
    ASSERT_TRUE(waitUntil([&] { return shown(false); })) << "the message is not on the screen";
    EXPECT_TRUE(waitUntil([&] { return shown(true); })) << program.output();
    // Checked after the main window appears: the message must still be shown, proving start-up
    // went on without waiting for an answer.
    EXPECT_TRUE(shown(false)) << "the message went before it was answered";
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
