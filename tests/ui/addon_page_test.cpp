// The "Add-on" page driven through its real widgets, with real add-on programs.

#include "addon_fixture.h"
#include "addons/addon_list.h"
#include "addons/addon_terminator.h"
#include "dialog_answer.h"
#include "unit/fifo_watch.h"
#include "ui/addon_list_view.h"
#include "ui/addon_page.h"
#include "ui/app_context.h"
#include "ui/main_window.h"
#include "ui/program_saver.h"

#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolvan;
using namespace addon_test;

namespace {

using Rows = std::vector<Table::Row>;

// The page on a program folder, as start-up prepares it.
class AddonPageTest : public testing::Test {
protected:
    // Widths 14, 255 and 0 hide the folder column; the window test checks the same widths after
    // start-up.
    void SetUp() override
    {
        page.StringGrid4->setColumnWidths({14, 255, 0});
        page.resize(673, 400);
    }
    // Each line of Addon.ini is flag;name;folder, ended by CRLF, matching the three cells of each
    // expected row.
    void writeList(const std::string &text) { addons.folder.write("Addon.ini", text); }
    // A row is selected through its name cell.
    void select(int row) { page.StringGrid4->setCell(AddonColumn::Name, row); }
    std::string addonFolder(const std::string &name) const { return addons.folder.file("Addon/" + name); }

    // Members are built in this order and destroyed in reverse. The page and its context go first,
    // then AddonPrograms kills any script left under its folder, and the environment is restored
    // last.
    TemporaryHome home;
    AddonPrograms addons;
    AppContext context{ProgramFolder(addons.folder.path())};
    AddonPage page{context, nullptr};
};

TEST_F(AddonPageTest, LoadingStartsOnlyTheMarkedAddonsDetachedWithoutArgumentsInTheirFolder)
{
    const std::string clock = addons.add("ClockAddon");
    const std::string weather = addons.add("WeatherAddon");
    writeList("1;Clock;ClockAddon\r\n0;Weather;WeatherAddon\r\n");
    page.LoadAddonList();

    // Both rows are kept, but only the row flagged 1 is started.
    EXPECT_EQ(page.list().rows(), (Rows{{"1", "Clock", "ClockAddon"}, {"0", "Weather", "WeatherAddon"}}));
    const auto pid = addons.waitForPid(clock);
    ASSERT_TRUE(pid);
    // The script notes $#, so "0" means it got no arguments.
    EXPECT_EQ(addons.noted(clock, "args"), "0");
    // The folder is compared in canonical form because the temporary folder's path may pass
    // through a link.
    EXPECT_EQ(addons.noted(clock, "cwd"), QDir(QString::fromStdString(clock)).canonicalPath().toStdString());
    EXPECT_NE(parentOf(*pid), ::getpid()) << "detached: the add-on is not this program's child";
    // A short wait is enough here, since the started add-on already wrote its pid.
    EXPECT_FALSE(addons.waitForPid(weather, 500)) << "the add-on marked 0 is not started";

    // Ended, it leaves no zombie behind in this program.
    ASSERT_TRUE(page.KillProcessByName("ClockAddon"));
    // waitUntilEnded counts a zombie as ended, so an ended add-on still passes even if its parent
    // has not reaped it yet.
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(*pid));
}

TEST_F(AddonPageTest, ALineWithoutFolderStartsNothingAndTheStartButtonIgnoresIt)
{
    // The line has no folder field, so its folder cell is empty.
    writeList("1;Name\r\n");
    page.LoadAddonList();
    EXPECT_EQ(page.list().rows(), (Rows{{"1", "Name", ""}}));
    // Button8 is Start and Button9 is Stop; neither may change a row without a folder.
    page.Button8->click();
    page.Button9->click();
    EXPECT_EQ(page.list().rows(), (Rows{{"1", "Name", ""}}));
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char *name, const QByteArray &value)
    {
        // Whether the variable was set is recorded separately from its value, so an unset variable
        // and an empty one are restored differently.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        // A null QByteArray unsets the variable instead of setting it empty.
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // Values are restored in reverse order, so a variable set twice ends at the value it had
        // before the first set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? qputenv(it->first, *it->second) : qunsetenv(it->first);
    }

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved_;
};

TEST_F(AddonPageTest, AWindowsProgramGoesToTheDesktopsOpenerInTheAddonFolder)
{
    // A desktop entry of a temporary home handles Windows programs: it notes what it got.
    const std::string handler = addons.folder.file("handler.sh");
    // The handler writes its arguments and working folder to opened.tmp, then renames the file to
    // opened. The test therefore never reads a half-written file.
    addons.folder.write("handler.sh", "#!/bin/sh\necho \"$@\" > " + addons.folder.file("opened.tmp") + "\npwd >> " +
                                          addons.folder.file("opened.tmp") + "\nmv " + addons.folder.file("opened.tmp") +
                                          " " + addons.folder.file("opened") + "\n");
    ::chmod(handler.c_str(), 0700);
    // XDG_DATA_HOME points into TemporaryHome, so this desktop entry is seen only during this
    // test.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    QDir().mkpath(applications);
    QFile entry(applications + "/tolvan-test-exe.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(("[Desktop Entry]\nType=Application\nName=Exe\nExec=" + handler +
                 " %f\nMimeType=application/x-ms-dos-executable;\n").c_str());
    entry.close();
    ScopedEnvironment environment;
    // The default chosen by xdg-mime below is kept under the temporary home.
    environment.set("XDG_CONFIG_HOME", qgetenv("HOME") + "/config");
    // Without a current desktop, xdg-mime and xdg-open take their generic path instead of a
    // desktop-specific opener.
    environment.set("XDG_CURRENT_DESKTOP", QByteArray());
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        environment.set("DISPLAY", ":99"); // xdg-open hands files to applications only with a display
    ASSERT_EQ(QProcess::execute("xdg-mime", {"default", "tolvan-test-exe.desktop", "application/x-ms-dos-executable"}), 0);

    ::mkdir(addonFolder("Legacy").c_str(), 0700);
    // The folder holds only Legacy.exe and no program named Legacy.
    addons.folder.write("Addon/Legacy/Legacy.exe", "MZ");
    writeList("1;Legacy;Legacy\r\n");
    page.LoadAddonList();
    // The wait is long because the file passes through xdg-open and the handler script.
    ASSERT_TRUE(QTest::qWaitFor([&] { return addons.folder.exists("opened"); }, 15000));
    const std::string folder = QDir(QString::fromStdString(addonFolder("Legacy"))).canonicalPath().toStdString();
    // The handler must receive the full path of Legacy.exe and must run in the add-on's own
    // folder.
    EXPECT_EQ(addons.folder.read("opened"), folder + "/Legacy.exe\n" + folder + "\n");
}

TEST_F(AddonPageTest, StopEndsTheAddonButNotTheSameNamedProgramOfAnotherFolder)
{
    const std::string clock = addons.add("ClockAddon");
    // A second ClockAddon script lives outside Addon, under Elsewhere.
    const std::string other = addons.add("ClockAddon", {}, false, "Elsewhere");
    writeList("0;Clock;ClockAddon\r\n");
    page.LoadAddonList();
    select(0);
    page.Button8->click();
    // The stranger is started by the test, not the page, from its own folder.
    ASSERT_TRUE(QProcess::startDetached(QString::fromStdString(other + "/ClockAddon"), {}, QString::fromStdString(other)));
    const auto own = addons.waitForPid(clock);
    const auto stranger = addons.waitForPid(other);
    ASSERT_TRUE(own && stranger);

    // Stop works on the selected row 0.
    page.Button9->click();
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(*own));
    EXPECT_TRUE(isRunning(*stranger)) << "a program of the same name in another folder is never touched";
}

// Stop finds an add-on by what runs, never by a name: scripts under either kind of
// "#!" line and a compiled program are ended; a foreign "sleep" named like the add-on
// "sleep", and a "tail" (named like the add-on "tail") that has one of its files open,
// keep running.
TEST_F(AddonPageTest, StopEndsTheAddonsScriptsAndProgramsAndNothingThatOnlyLooksLikeThem)
{
    const std::string envScript = addons.add("sleep");
    // The script is rewritten with an env-style first line; the body after the "#!/bin/sh" line
    // stays the same.
    std::ofstream(envScript + "/sleep") << "#!/usr/bin/env sh\n" << addonScript(false).substr(std::string("#!/bin/sh\n").size());
    const std::string shScript = addons.add("tail", "[info]\r\nname=Staart\r\n");
    const std::string compiled = addonFolder("Compiled");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(compiled)));
    // A copy of the system sleep binary serves as the compiled add-on. canonicalFilePath follows
    // /bin if it is a link.
    ASSERT_TRUE(QFile::copy(QFileInfo("/bin/sleep").canonicalFilePath(), QString::fromStdString(compiled + "/Compiled")));
    ::chmod((compiled + "/Compiled").c_str(), 0700);
    // Rows 0, 1 and 2 are sleep, tail and Compiled, in that order.
    writeList("0;Slaap;sleep\r\n0;Staart;tail\r\n0;Gebouwd;Compiled\r\n");
    page.LoadAddonList();

    select(0);
    page.Button8->click();
    select(1);
    page.Button8->click();
    const auto envPid = addons.waitForPid(envScript);
    const auto shPid = addons.waitForPid(shScript);
    ASSERT_TRUE(envPid && shPid);
    // The env-started script runs under the name sh, not sleep, so looking up the add-on's name
    // would not find it.
    EXPECT_EQ(addons.noted("/proc/" + std::to_string(*envPid), "comm"), "sh") << "runs under the interpreter's name";
    qint64 compiledPid = 0;
    qint64 foreignSleep = 0;
    qint64 foreignTail = 0;
    // The guard kills the two foreign processes on every exit, including a failed ASSERT. The
    // compiled one runs from the program folder, so the fixture's destructor catches it.
    const auto endForeign = qScopeGuard([&] {
        for (qint64 pid : {foreignSleep, foreignTail})
            if (pid > 0)
                ::kill(static_cast<pid_t>(pid), SIGKILL);
    });
    ASSERT_TRUE(QProcess::startDetached(QString::fromStdString(compiled + "/Compiled"), {"300"},
                                        QString::fromStdString(compiled), &compiledPid));
    // This sleep has the same name as the add-on "sleep" but runs from the temporary folder.
    ASSERT_TRUE(QProcess::startDetached("sleep", {"300"}, QDir::tempPath(), &foreignSleep));
    // This tail runs in the "tail" add-on's folder and keeps its config.ini open.
    ASSERT_TRUE(QProcess::startDetached("tail", {"-f", "config.ini"}, QString::fromStdString(shScript), &foreignTail));
    const auto running = [](qint64 pid) { return isRunning(static_cast<pid_t>(pid)); };
    // All three must be alive before Stop is tried, so that a later "still running" result means
    // something.
    ASSERT_TRUE(QTest::qWaitFor([&] { return running(compiledPid) && running(foreignSleep) && running(foreignTail); }));

    select(0);
    page.Button9->click();
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(*envPid)) << "#!/usr/bin/env sh";
    select(1);
    page.Button9->click();
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(*shPid)) << "#!/bin/sh";
    select(2);
    page.Button9->click();
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(static_cast<pid_t>(compiledPid))) << "compiled";

    // The wait runs past the grace period plus 300 ms, so a SIGKILL sent after an ignored TERM
    // would already have struck a wrongly matched process.
    QTest::qWait(AddonTerminator::kGraceMs + 300); // past the SIGKILL that would follow
    EXPECT_TRUE(running(foreignSleep)) << "a program named like the add-on";
    EXPECT_TRUE(running(foreignTail)) << "a program that has one of the add-on's files open";
}

// A named pipe, a device and huge files as an add-on's description, preview and
// program: the tab shows, nothing waits, nothing is read whole.
TEST_F(AddonPageTest, HostileFilesOfAnAddonNeitherBlockNorFillMemory)
{
    const std::string fifo = addons.folder.file("fifo");
    ASSERT_TRUE(fifo_test::makeFifo(fifo));
    const auto link = [](const std::string &target, const std::string &path) {
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
    };
    const auto huge = [](const std::string &path) {
        std::ofstream(path).flush();
        // The file is stretched to 3 GiB by truncate, so it is sparse and fills no disk.
        ASSERT_EQ(::truncate(path.c_str(), off_t{3} << 30), 0) << path; // 3 GiB, no room taken
    };
    for (const char *name : {"Pipe", "Zero", "Huge"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(addonFolder(name))));
    const std::string pipe = addonFolder("Pipe");
    // In Pipe, config.ini is a link to a FIFO, while thumb.png and the program are FIFOs
    // themselves.
    link(fifo, pipe + "/config.ini");
    ASSERT_TRUE(fifo_test::makeFifo(pipe + "/thumb.png"));
    ASSERT_TRUE(fifo_test::makeFifo(pipe + "/Pipe"));
    const std::string zero = addonFolder("Zero");
    // In Zero, all three files link to /dev/zero, which never ends.
    for (const char *name : {"/config.ini", "/thumb.png", "/Zero"})
        link("/dev/zero", zero + name);
    const std::string big = addonFolder("Huge");
    // Huge has a sparse config.ini and thumb.png but no program.
    for (const char *name : {"/config.ini", "/thumb.png"})
        huge(big + name);

    // Each FIFO is watched while the page visits the rows, and finish() must report true for each
    // one afterwards.
    fifo_test::FifoWatch watchConfig(fifo);
    fifo_test::FifoWatch watchThumb(pipe + "/thumb.png");
    fifo_test::FifoWatch watchProgram(pipe + "/Pipe");
    // The page is shown so that grab below really paints each row's description and preview.
    page.show();
    for (int row = 0; row < 3; ++row) {
        select(row);
        page.StringGrid4Click();
        page.Button8->click();
        page.grab();
        // None of the hostile config.ini files gives a name.
        EXPECT_EQ(page.Label39->text(), "") << page.list().cell(row, AddonColumn::Folder);
        const QImage preview = page.Image10->pixmap().toImage();
        // The preview stays white at its centre, just as for an add-on without thumb.png.
        EXPECT_EQ(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::white));
    }
    EXPECT_TRUE(watchConfig.finish()) << "config.ini";
    EXPECT_TRUE(watchThumb.finish()) << "thumb.png";
    EXPECT_TRUE(watchProgram.finish()) << "the program";
    ASSERT_EQ(page.list().rowCount(), 3);
    for (const auto &row : page.list().rows())
        EXPECT_EQ(row[AddonColumn::Name], "1") << row[AddonColumn::Folder];
}

// "Config.INI", "THUMB.PNG" and a program "clockaddon" serve the add-on "ClockAddon".
TEST_F(AddonPageTest, AnAddonsFilesAreFoundInAnyLetterCase)
{
    const std::string clock = addons.add("ClockAddon");
    // Only the program's name changes case; its folder stays ClockAddon.
    ASSERT_EQ(::rename((clock + "/ClockAddon").c_str(), (clock + "/clockaddon").c_str()), 0);
    addons.folder.write("Addon/ClockAddon/Config.INI", "[info]\r\nname=Klok\r\nby=Jan\r\n");
    QImage thumb(100, 80, QImage::Format_RGB32);
    thumb.fill(QColor(200, 40, 40));
    ASSERT_TRUE(thumb.save(QString::fromStdString(clock + "/THUMB.PNG"), "PNG"));

    // With no Addon.ini written, showing the page alone finds the add-on on disk.
    page.show();
    EXPECT_EQ(page.list().rows(), (Rows{{"1", "Klok", "ClockAddon"}}));
    EXPECT_EQ(page.Label41->text(), "Jan");
    const QImage preview = page.Image10->pixmap().toImage();
    // The red of THUMB.PNG reaches the preview, so the upper-case file name was read.
    EXPECT_EQ(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(200, 40, 40));
    select(0);
    page.Button8->click();
    const auto pid = addons.waitForPid(clock);
    ASSERT_TRUE(pid) << "the program in lower case was started";
    page.Button9->click();
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(*pid));
}

TEST_F(AddonPageTest, AnAddonThatIgnoresTheRequestIsKilledAfterTheGrace)
{
    // This script notes a SIGTERM in "term" and keeps running.
    const std::string stubborn = addons.add("Stubborn", {}, true);
    writeList("1;Stubborn;Stubborn\r\n");
    page.LoadAddonList();
    const auto pid = addons.waitForPid(stubborn);
    ASSERT_TRUE(pid);

    select(0);
    page.Button9->click();
    // The wait of 15 s covers the grace period plus the kill that follows it.
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(*pid, 15000));
    // The script's "term" note shows that a TERM came before the kill.
    EXPECT_EQ(addons.noted(stubborn, "term"), "term") << "asked politely first";
}

TEST_F(AddonPageTest, FolderNamesLeavingTheAddonFolderAreNeverStartedEndedOrDeleted)
{
    const std::string outside = addons.add("LinkOut", {}, false, "Outside");
    // Addon/LinkOut is a symlink to a real add-on folder outside Addon.
    ASSERT_EQ(::symlink(outside.c_str(), addonFolder("LinkOut").c_str()), 0);
    const std::string clock = addons.add("ClockAddon");
    // The rows name "..", a path leading up and out, and the link; only Clock lies truly inside
    // Addon.
    writeList("1;Up;..\r\n1;Out;../Outside/LinkOut\r\n1;Link;LinkOut\r\n1;Clock;ClockAddon\r\n");
    page.LoadAddonList();
    ASSERT_TRUE(addons.waitForPid(clock));
    EXPECT_FALSE(addons.waitForPid(outside, 500)) << "nothing started through a link out of Addon";

    // The same program started from its own folder keeps running when its row is stopped or deleted.
    ASSERT_TRUE(QProcess::startDetached(QString::fromStdString(outside + "/LinkOut"), {}, QString::fromStdString(outside)));
    const auto stranger = addons.waitForPid(outside);
    ASSERT_TRUE(stranger);
    for (int row : {0, 1, 2}) {
        select(row);
        // Both Stop and Delete refuse each of the three escaping folder names.
        EXPECT_FALSE(page.KillProcessByName(page.list().cell(row, AddonColumn::Folder)));
        EXPECT_FALSE(page.DeleteFolderTree(page.list().cell(row, AddonColumn::Folder)));
    }
    select(2);
    // The first dialog is answered Ja to confirm, and the following message is answered OK.
    DialogAnswer yes(QStringLiteral("Ja"));
    DialogAnswer refused(QStringLiteral("OK"));
    page.Button7->click();
    EXPECT_EQ(refused.text, "Program folder could not be deleted");
    EXPECT_TRUE(isRunning(*stranger));
    EXPECT_TRUE(addons.folder.exists("Outside/LinkOut/LinkOut"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(addonFolder("LinkOut"))).isSymLink());
    EXPECT_TRUE(addons.folder.exists("Addon/ClockAddon/ClockAddon"));
    // The merge keeps only rows whose folder is a real add-on under Addon.
    EXPECT_EQ(page.list().rows(), (Rows{{"1", "Clock", "ClockAddon"}})) << "the merge drops rows that are no add-on";
}

TEST_F(AddonPageTest, ShowingTheTabMergesTheDiskAndDescribesTheFirstAddon)
{
    const std::string clock = addons.add("ClockAddon",
                                         "[info]\r\nname=Klok\r\nversion=1.2\r\nby=Jan\r\nurl=https://klok.example/\r\n"
                                         "mail=jan@klok.example\r\n");
    addons.addThumb(clock, QColor(200, 40, 40));
    addons.add("NewAddon", "[info]\r\nversion=0.1\r\n");
    // GoneA and GoneB have no folder on disk, while NewAddon is on disk but not listed.
    writeList("1;Gone;GoneA\r\n0;Gone too;GoneB\r\n0;Klok;ClockAddon\r\n");
    page.LoadAddonList();
    page.show();

    // Rows of missing folders are dropped and Klok keeps its flag 0. NewAddon is appended with
    // flag 1 and name "1", since its config has no name.
    EXPECT_EQ(page.list().rows(), (Rows{{"0", "Klok", "ClockAddon"}, {"1", "1", "NewAddon"}}));
    EXPECT_EQ(page.StringGrid4->row(), 0);
    EXPECT_EQ(page.Label39->text(), "Klok");
    EXPECT_EQ(page.Label40->text(), "1.2");
    EXPECT_EQ(page.Label41->text(), "Jan");
    EXPECT_EQ(page.Label42->text(), "https://klok.example/");
    EXPECT_EQ(page.Label43->text(), "jan@klok.example");
    const QImage preview = page.Image10->pixmap().toImage();
    // The preview is 313x233, so its centre pixel is (313/2, 233/2) = (156, 116).
    EXPECT_EQ(preview.size(), QSize(313, 233));
    EXPECT_EQ(preview.pixelColor(156, 116), QColor(200, 40, 40));

    select(1);
    EXPECT_EQ(page.Label39->text(), "");
    EXPECT_EQ(page.Label40->text(), "0.1");
    EXPECT_EQ(page.Image10->pixmap().toImage().pixelColor(156, 116), QColor(Qt::white)) << "no thumb.png: empty";

    // A screenshot is saved only when TOLVAN_SHOT_DIR is set and not empty.
    if (const QByteArray shots = qgetenv("TOLVAN_SHOT_DIR"); !shots.isEmpty()) {
        select(0);
        page.grab().save(QString::fromUtf8(shots) + "/addon-page.png");
    }
}

TEST_F(AddonPageTest, ClickingTheIconTogglesTheFlagAndAnEmptyRowNothing)
{
    addons.add("ClockAddon");
    writeList("0;Clock;ClockAddon\r\n");
    page.LoadAddonList();
    page.show();
    // The click lands in the middle of the flag cell of row 0.
    const QRect icon = page.StringGrid4->visualRect(page.StringGrid4->model()->index(0, AddonColumn::Flag));
    QTest::mouseClick(page.StringGrid4->viewport(), Qt::LeftButton, {}, icon.center());
    EXPECT_EQ(page.list().cell(0, AddonColumn::Flag), "1");
    QTest::mouseClick(page.StringGrid4->viewport(), Qt::LeftButton, {}, icon.center());
    EXPECT_EQ(page.list().cell(0, AddonColumn::Flag), "0");
    QTest::mouseClick(page.StringGrid4->viewport(), Qt::LeftButton, {}, icon.center());
    EXPECT_EQ(page.list().cell(0, AddonColumn::Flag), "1");
    // Toggling changes only the list in memory, and SaveAddonList writes it out.
    EXPECT_EQ(addons.folder.read("Addon.ini"), "0;Clock;ClockAddon\r\n") << "a click does not save by itself";
    page.SaveAddonList();
    EXPECT_EQ(addons.folder.read("Addon.ini"), "1;Clock;ClockAddon\r\n");

    // The add-on's program is ended before its folder is removed.
    page.KillProcessByName("ClockAddon");
    QDir(QString::fromStdString(addonFolder("ClockAddon"))).removeRecursively();
    page.TabSheet4Show();
    // With no add-on left on disk, the list holds a single empty row.
    ASSERT_EQ(page.list().rows(), (Rows{{"", "", ""}}));
    page.StringGrid4->setCell(AddonColumn::Flag, 0);
    QTest::mouseClick(page.StringGrid4->viewport(), Qt::LeftButton, {}, icon.center());
    // Clicking the icon of that empty row changes nothing.
    EXPECT_EQ(page.list().rows(), (Rows{{"", "", ""}}));
}

TEST_F(AddonPageTest, DeleteMovesTheFolderToTheTrashAndAddonIniForgetsIt)
{
    const std::string clock = addons.add("ClockAddon", "[info]\r\nname=Klok\r\n");
    addons.add("WeatherAddon", "[info]\r\nname=Weer\r\n");
    writeList("1;Klok;ClockAddon\r\n0;Weer;WeatherAddon\r\n");
    page.LoadAddonList();
    const auto pid = addons.waitForPid(clock);
    ASSERT_TRUE(pid);
    page.show();

    select(0);
    // The confirmation is answered Ja, and its text and title are checked below.
    DialogAnswer yes(QStringLiteral("Ja"));
    page.Button7->click();
    EXPECT_EQ(yes.text, "Weet u zeker dat u collectie Klok wil verwijderen?");
    EXPECT_EQ(yes.title, "Graag bevestigen");
    EXPECT_TRUE(AddonPrograms::waitUntilEnded(*pid)) << "its program is ended first";
    EXPECT_FALSE(addons.folder.exists("Addon/ClockAddon/ClockAddon"));
    // The trash lies under the temporary home's data folder, as TemporaryHome sets it up.
    const QString trash = home.trashFile("ClockAddon/ClockAddon");
    EXPECT_TRUE(QFile::exists(trash)) << trash.toStdString();
    EXPECT_EQ(page.list().rows(), (Rows{{"0", "Weer", "WeatherAddon"}}));
    EXPECT_EQ(addons.folder.read("Addon.ini"), "0;Weer;WeatherAddon\r\n");
}

TEST_F(AddonPageTest, DeleteAnsweredNoChangesNothing)
{
    addons.add("WeatherAddon", "[info]\r\nname=Weer\r\n");
    writeList("0;Weer;WeatherAddon\r\n");
    page.LoadAddonList();
    page.show();
    DialogAnswer no(QStringLiteral("Nee"));
    page.Button7->click();
    EXPECT_TRUE(no.answered);
    EXPECT_TRUE(addons.folder.exists("Addon/WeatherAddon/WeatherAddon"));
    EXPECT_EQ(page.list().rows(), (Rows{{"0", "Weer", "WeatherAddon"}}));
}

TEST_F(AddonPageTest, ARefusedDeletionIsReportedAndTheFolderReturnsAtTheEnd)
{
    addons.add("ClockAddon", "[info]\r\nname=Klok\r\n");
    addons.add("WeatherAddon", "[info]\r\nname=Weer\r\n");
    writeList("0;Klok;ClockAddon\r\n0;Weer;WeatherAddon\r\n");
    page.LoadAddonList();
    page.show();
    // A plain file takes the trash's place, so moving to the trash fails.
    home.blockTrash();

    select(0);
    DialogAnswer yes(QStringLiteral("Ja"));
    DialogAnswer ok(QStringLiteral("OK"));
    page.Button7->click();
    EXPECT_EQ(ok.text, "Program folder could not be deleted");
    EXPECT_TRUE(addons.folder.exists("Addon/ClockAddon/ClockAddon"));
    // The refused folder returns at the end of the list with flag 1, and Addon.ini is written in
    // that same order.
    EXPECT_EQ(page.list().rows(), (Rows{{"0", "Weer", "WeatherAddon"}, {"1", "Klok", "ClockAddon"}}));
    EXPECT_EQ(addons.folder.read("Addon.ini"), "0;Weer;WeatherAddon\r\n1;Klok;ClockAddon\r\n");
}

TEST(AddonWindow, StartUpLoadsTheListInTheChosenLanguageAndEverySaveWritesIt)
{
    TemporaryHome home;
    AddonPrograms addons;
    const std::string clock = addons.add("ClockAddon");
    addons.folder.write("Addon.ini", "1;Clock;ClockAddon\r\n");
    // The language file gives only three of the page's texts.
    addons.folder.write("English.lng", "[Tab4]\r\nBox1=Add-on list\r\nButton1=Start add-on\r\nLabel3=Made by\r\n");
    addons.folder.write("config.ini", "[taal]\r\ntaal=English\r\n");
    // The window reads the language from config.ini; FormCreate loads the list and starts flagged
    // add-ons.
    TForm1 window(ProgramFolder(addons.folder.path()));
    window.FormCreate();

    AddonPage *page = window.TabSheet4;
    EXPECT_TRUE(addons.waitForPid(clock)) << "started with the program";
    EXPECT_EQ(page->StringGrid4->columnWidth(0), 14);
    EXPECT_EQ(page->StringGrid4->columnWidth(1), 255);
    EXPECT_EQ(page->StringGrid4->columnWidth(2), 0);
    EXPECT_EQ(page->GroupBox15->title(), "Add-on list");
    EXPECT_EQ(page->Button8->text(), "Start add-on");
    EXPECT_EQ(page->Label36->text(), "Made by");
    EXPECT_EQ(page->Button9->text(), "Stop Add-on Handmatig") << "a missing key keeps the Dutch default";

    page->StringGrid4->setCell(AddonColumn::Name, 0);
    // After selecting the name cell and then the flag cell, the flag is expected to read 0.
    page->StringGrid4->setCell(AddonColumn::Flag, 0);
    ASSERT_EQ(page->list().cell(0, AddonColumn::Flag), "0");
    // Saving through the window's saver writes the page's list to Addon.ini.
    ASSERT_TRUE(window.saver().UpdCollecties());
    EXPECT_EQ(addons.folder.read("Addon.ini"), "0;Clock;ClockAddon\r\n");
}

// Captures the addresses the page hands to the desktop.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls()
    {
        // Handlers are set for file and javascript as well as web and mail schemes. Any address
        // the page hands to QDesktopServices is then caught, including ones it should refuse.
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        // Every handler set in the constructor is removed here, so later tests reach the real
        // desktop again.
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> urls;

public slots:
    // The slot name must match the "open" passed to setUrlHandler, or nothing is captured.
    void open(const QUrl &url) { urls.push_back(url); }
};

TEST_F(AddonPageTest, TheSiteLinkOpensOnlyWebAddressesAndTheMailLinkOnlyAnAddress)
{
    OpenedUrls opened;
    const struct {
        const char *site;
        bool opens;
    } sites[] = {{"https://klok.example/a?b=1", true}, {"http://klok.example/", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},        {"klok.example", false},        {"", false}};
    for (const auto &site : sites) {
        opened.urls.clear();
        page.Label42->setText(QString::fromLatin1(site.site));
        QTest::mouseClick(page.Label42, Qt::LeftButton);
        EXPECT_EQ(opened.urls.size(), site.opens ? 1u : 0u) << site.site;
        if (site.opens && !opened.urls.empty())
            EXPECT_EQ(opened.urls[0].toString(), QString::fromLatin1(site.site));
    }

    opened.urls.clear();
    page.Label43->setText("jan@klok.example");
    QTest::mouseClick(page.Label43, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1u);
    // The mail link becomes a mailto address with a fixed, percent-encoded subject.
    EXPECT_EQ(opened.urls[0].toEncoded(), "mailto:jan@klok.example?subject=Tolvan%20Add-on%20Mail");

    opened.urls.clear();
    page.Label43->setText("jan@klok.example?attach=/etc/passwd&body=x");
    page.Label43Click();
    ASSERT_EQ(opened.urls.size(), 1u);
    // A query typed into the address is dropped, and only the fixed subject remains.
    EXPECT_EQ(opened.urls[0].query(), "subject=Tolvan Add-on Mail") << opened.urls[0].toEncoded().toStdString();

    opened.urls.clear();
    page.Label43->setText("");
    page.Label43Click();
    // An empty mail label opens nothing.
    EXPECT_TRUE(opened.urls.empty());
}

} // namespace

#include "addon_page_test.moc"
