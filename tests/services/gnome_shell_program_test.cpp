// The real program on Qt's Wayland platform inside the real GNOME Shell (headless, virtual
// monitors), with one monitor and with two of different sizes: below the top bar, every monitor
// shows its own part of Tolvan.bmp, pixel for pixel, after the change at start-up and after a
// change asked for on the command line.
//
// GNOME itself has no tray and (in GNOME 43) no hot-key portal; a user adds the tray by an
// extension. The test gives the session a tray watcher and an accepting hot-key portal, so that
// the program starts hidden in its tray, as it does on such a desktop, and no window or message
// box stands over the background.

#include "services/desktop_program.h"
#include "services/gnome_shell_session.h"
#include "services/shared_desktop_test.h"
#include "services/shown_wallpaper.h"
#include "services/tray_and_portal_stand_ins.h"

#include "core/command_line.h"
#include "integration/program_commands.h"

#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace tolvan {
namespace {

// The monitors as mutter lays out its virtual monitors: side by side from the left, the first
// one the primary, top edges aligned.
std::vector<MonitorOutput> sideBySide(const std::vector<QSize> &sizes)
{
    std::vector<MonitorOutput> monitors;
    int x = 0;
    for (const QSize &size : sizes) {
        monitors.push_back({QString(), size, QPoint(x, 0)});
        x += size.width();
    }
    return monitors;
}

// One shell per monitor layout, started once for all its cases: it takes seconds to start.
template <int MonitorCount>
class GnomeShellProgramTest : public SharedDesktopTest<GnomeShellProgramTest<MonitorCount>> {
public:
    static ::testing::AssertionResult startDesktop()
    {
        // On a busy machine the shell has hung at start-up now and then, before anything of
        // ours ran: a second start in a fresh session decides.
        ::testing::AssertionResult started = ::testing::AssertionFailure();
        for (int attempt = 0; attempt < 2 && !started; ++attempt) {
            session_ = std::make_unique<GnomeShellSession>(sizes());
            started = session_->start();
        }
        if (!started)
            return started;
        standIns_ = std::make_unique<TrayAndPortalStandIns>(session_->path(QStringLiteral("home")));
        return standIns_->start();
    }

    static void stopDesktop()
    {
        standIns_.reset();
        session_.reset();
    }

protected:
    GnomeShellProgramTest() : SharedDesktopTest<GnomeShellProgramTest<MonitorCount>>(QStringLiteral("tolvan-gnome")) {}

    static std::vector<QSize> sizes()
    {
        const std::vector<QSize> all = {QSize(1280, 1024), QSize(1024, 768)};
        return {all.begin(), all.begin() + MonitorCount};
    }

    void SetUp() override
    {
        SharedDesktopTest<GnomeShellProgramTest<MonitorCount>>::SetUp();
        if (!this->IsSkipped() && !this->HasFatalFailure())
            ASSERT_TRUE(asAfterTheFirstRun(program_));
    }

    // The program's environment: inside the session, on Qt's Wayland platform.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment extra = session_->environment();
        extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        extra.insert(QStringLiteral("HOME"), QString::fromStdString(program_.folder()));
        return program_.environment(std::string(), extra);
    }

    QString shownFile() const
    {
        return session_->setting(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"));
    }

    // The differing pixels of the monitors' areas below the top bar, once the screen is still.
    long long shownDifference() const
    {
        const std::vector<MonitorOutput> monitors = sideBySide(sizes());
        const QRect topBar(QPoint(0, 0), QSize(monitors.front().size.width(), GnomeShellSession::kTopBarHeight));
        return waitUntilShown([] { return session_->screenshot(); },
                              QString::fromStdString(program_.file("Tolvan.bmp")), monitors, {topBar});
    }

    // Starts the program, waits for the change at start-up, then asks for a change on the
    // command line; the screen shows the wallpaper after each.
    void showsItsPartsAfterStartUpAndAfterAChange()
    {
        program_.writeConfig(configShowing(2));
        ASSERT_TRUE(program_.start(std::string(), programEnvironment()));
        const QString folder = QUrl::fromLocalFile(QString::fromStdString(program_.folder())).toString();
        ASSERT_TRUE(waitUntil([&] { return shownFile().contains(folder) || !program_.isRunning(); }))
            << shownFile().toStdString() << "\n" << program_.output();
        ASSERT_TRUE(program_.isRunning()) << program_.output();
        EXPECT_EQ(session_->setting(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-options"))
                      .toStdString(),
                  MonitorCount > 1 ? "'spanned'" : "'wallpaper'");
        EXPECT_EQ(shownDifference(), 0);

        const std::string before = fileBytes(program_.file("Tolvan.bmp"));
        const QString shownBefore = shownFile();
        const CommandResult change = runCommand(program_, {QStringLiteral("--change")}, programEnvironment());
        ASSERT_TRUE(change.ended && change.exitCode == ExitDone) << change.errorOutput << "\n" << program_.output();
        ASSERT_TRUE(waitUntil([&] { return shownFile() != shownBefore; })) << program_.output();
        EXPECT_NE(fileBytes(program_.file("Tolvan.bmp")), before);
        EXPECT_EQ(shownDifference(), 0);
    }

    using SharedDesktopTest<GnomeShellProgramTest<MonitorCount>>::program_;
    static inline std::unique_ptr<GnomeShellSession> session_;
    static inline std::unique_ptr<TrayAndPortalStandIns> standIns_;
};

using GnomeShellOneMonitorTest = GnomeShellProgramTest<1>;
using GnomeShellTwoMonitorsTest = GnomeShellProgramTest<2>;

TEST_F(GnomeShellOneMonitorTest, TheMonitorShowsTolvanBmpAfterStartUpAndAfterAChange)
{
    showsItsPartsAfterStartUpAndAfterAChange();
}

// The dark style shows picture-uri-dark: the program sets it too.
TEST_F(GnomeShellOneMonitorTest, TheDarkStyleShowsTheSameWallpaper)
{
    program_.writeConfig(configShowing(4));
    ASSERT_TRUE(program_.start(std::string(), programEnvironment()));
    const QString folder = QUrl::fromLocalFile(QString::fromStdString(program_.folder())).toString();
    ASSERT_TRUE(waitUntil([&] { return shownFile().contains(folder) || !program_.isRunning(); })) << program_.output();
    ASSERT_TRUE(session_->gsettings({QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                                     QStringLiteral("color-scheme"), QStringLiteral("prefer-dark")}));
    const long long differing = shownDifference();
    session_->gsettings({QStringLiteral("reset"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme")});
    EXPECT_EQ(differing, 0);
}

TEST_F(GnomeShellTwoMonitorsTest, EachMonitorShowsItsPartAfterStartUpAndAfterAChange)
{
    showsItsPartsAfterStartUpAndAfterAChange();
}

} // namespace
} // namespace tolvan
