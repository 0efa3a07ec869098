// The real program on Qt's Wayland platform inside the real KDE Plasma 5 Wayland session
// (kwin_wayland with two virtual outputs, plasmashell): each screen shows exactly its own part
// of Tolvan.bmp, pixel for pixel, after the change at start-up and after a change asked for on
// the command line.
//
// Plasma's tray lives in its panels, which the session removes so that every screen is the
// background. The test gives the session a tray watcher and an accepting hot-key portal in
// their place, so that the program starts hidden in its tray and no window stands over the
// background (a Wayland window cannot be taken away from outside).

#include "core/command_line.h"
#include "integration/program_commands.h"
#include "services/desktop_program.h"
#include "services/plasma_desktop_session.h"
#include "services/shared_desktop_test.h"
#include "services/shown_wallpaper.h"
#include "services/tray_and_portal_stand_ins.h"

#include <QUrl>

namespace tolvan {
namespace {

constexpr int kOutputs = 2;
const QSize kOutputSize(1280, 1024);

// KWin lays its virtual outputs out side by side from the left; the first is the primary.
std::vector<MonitorOutput> monitors()
{
    std::vector<MonitorOutput> monitors;
    for (int i = 0; i < kOutputs; ++i)
        monitors.push_back({QString(), kOutputSize, QPoint(i * kOutputSize.width(), 0)});
    return monitors;
}

class PlasmaWaylandProgramTest : public SharedDesktopTest<PlasmaWaylandProgramTest> {
public:
    static ::testing::AssertionResult startDesktop()
    {
        desktop_ = std::make_unique<PlasmaDesktopSession>(kOutputs, kOutputSize);
        if (::testing::AssertionResult started = desktop_->start(kOutputs); !started)
            return started;
        standIns_ = std::make_unique<TrayAndPortalStandIns>(desktop_->path(QStringLiteral("home")));
        return standIns_->start();
    }

    static void stopDesktop()
    {
        standIns_.reset();
        desktop_.reset();
    }

protected:
    PlasmaWaylandProgramTest() : SharedDesktopTest(QStringLiteral("tolvan-plasma")) {}

    void SetUp() override
    {
        SharedDesktopTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            ASSERT_TRUE(asAfterTheFirstRun(program_));
    }

    // The program's environment: inside the session, with the program folder as its home.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment extra = desktop_->environment();
        extra.insert(QStringLiteral("HOME"), QString::fromStdString(program_.folder()));
        return program_.environment(std::string(), extra);
    }

    long long shownDifference() const
    {
        return waitUntilShown([] { return desktop_->screenshot(); }, QString::fromStdString(program_.file("Tolvan.bmp")),
                              monitors());
    }

    static inline std::unique_ptr<PlasmaDesktopSession> desktop_;
    static inline std::unique_ptr<TrayAndPortalStandIns> standIns_;
};

TEST_F(PlasmaWaylandProgramTest, EachScreenShowsItsPartAfterStartUpAndAfterAChange)
{
    program_.writeConfig(configShowing(2));
    ASSERT_TRUE(program_.start(std::string(), programEnvironment()));
    const QString folder = QUrl::fromLocalFile(QString::fromStdString(program_.folder())).toString();
    // Every screen shows one of ours, and none the one it showed `before`.
    const auto everyScreenShowsOursBut = [&](const QStringList &before) {
        const QStringList now = desktop_->shownFiles();
        if (now.size() != kOutputs)
            return false;
        for (int i = 0; i < now.size(); ++i) {
            if (!now[i].startsWith(folder) || (i < before.size() && now[i] == before[i]))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil([&] { return everyScreenShowsOursBut({}) || !program_.isRunning(); }))
        << desktop_->shownFiles().join('\n').toStdString() << "\n" << program_.output();
    ASSERT_TRUE(program_.isRunning()) << program_.output();
    EXPECT_EQ(shownDifference(), 0);

    const std::string before = fileBytes(program_.file("Tolvan.bmp"));
    const QStringList shownBefore = desktop_->shownFiles();
    const CommandResult change = runCommand(program_, {QStringLiteral("--change")}, programEnvironment());
    ASSERT_TRUE(change.ended && change.exitCode == ExitDone) << change.errorOutput << "\n" << program_.output();
    ASSERT_TRUE(waitUntil([&] { return everyScreenShowsOursBut(shownBefore); })) << program_.output();
    EXPECT_NE(fileBytes(program_.file("Tolvan.bmp")), before);
    EXPECT_EQ(shownDifference(), 0);
}

} // namespace
} // namespace tolvan
