// The real program beside the real xfdesktop on two real outputs of different sizes (Xorg's
// dummy driver): the primary stands right of the other, which is smaller and lower. Each
// monitor shows exactly its own part of Tolvan.bmp, after start-up and after a change by the
// hot key.

#include "services/desktop_program.h"
#include "services/dummy_xorg_display.h"
#include "services/shown_wallpaper.h"
#include "services/xfce_desktop_session.h"

#include <memory>

namespace tolvan {
namespace {

// In composition order: the primary first.
const std::vector<MonitorOutput> kMonitors = {{QStringLiteral("DUMMY0"), QSize(1280, 1024), QPoint(1024, 0)},
                                              {QStringLiteral("DUMMY1"), QSize(1024, 768), QPoint(0, 200)}};

// One X server and one desktop for the whole program: xfdesktop takes seconds to start.
class XfdesktopTwoOutputsProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sanitizedBuild())
            return;
        server_ = new DummyXorgDisplay({QSize(1280, 1024), QSize(1024, 768)}, QSize(2304, 1024));
        started_ = new ::testing::AssertionResult(::testing::AssertionFailure() << "the dummy Xorg does not start");
        if (!server_->isRunning())
            return;
        if (!server_->run("xrandr", {"--addmode", "DUMMY1", "1024x768"})
            || !server_->run("xrandr", {"--fb", "2304x1024", "--output", "DUMMY0", "--mode", "1280x1024", "--pos",
                                        "1024x0", "--primary", "--output", "DUMMY1", "--mode", "1024x768", "--pos",
                                        "0x200"})) {
            *started_ = ::testing::AssertionFailure() << "xrandr cannot lay out the outputs";
            return;
        }
        desktop_ = new XfceDesktopSession(server_->name());
        *started_ = desktop_->start({QStringLiteral("DUMMY0"), QStringLiteral("DUMMY1")});
    }

    static void TearDownTestSuite()
    {
        delete started_;
        delete desktop_;
        delete server_;
    }

    void SetUp() override
    {
        if (sanitizedBuild())
            GTEST_SKIP() << "the real desktops are tested in the normal build";
        ASSERT_TRUE(*started_) << (desktop_ ? desktop_->log().toStdString() : server_->log().toStdString());
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    }

    QString bitmap() const { return QString::fromStdString(program_.file("Tolvan.bmp")); }
    QString shownFile(const char *monitor) const
    {
        return desktop_->query({"-p", QStringLiteral("/backdrop/screen0/monitor%1/workspace0/last-image").arg(monitor)});
    }

    static DummyXorgDisplay *server_;
    static XfceDesktopSession *desktop_;
    static ::testing::AssertionResult *started_;
    StagedProgram program_;
};

DummyXorgDisplay *XfdesktopTwoOutputsProgramTest::server_ = nullptr;
XfceDesktopSession *XfdesktopTwoOutputsProgramTest::desktop_ = nullptr;
::testing::AssertionResult *XfdesktopTwoOutputsProgramTest::started_ = nullptr;

TEST_F(XfdesktopTwoOutputsProgramTest, EachMonitorShowsItsOwnPartBeforeAndAfterAHotKeyChange)
{
    program_.writeConfig(configShowing(4));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    ASSERT_TRUE(startedAndOutOfTheWay(server_->name(), program_, extra));
    const QString folder = QString::fromStdString(program_.folder());
    ASSERT_TRUE(waitUntil([&] { return shownFile("DUMMY0").startsWith(folder) && shownFile("DUMMY1").startsWith(folder); }))
        << shownFile("DUMMY0").toStdString() << "\n" << program_.output();
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), kMonitors), 0);

    const QString shownBefore = shownFile("DUMMY1");
    ASSERT_TRUE(pressKeys(server_->name(), "ctrl+shift+a"));
    ASSERT_TRUE(waitUntil([&] { return shownFile("DUMMY1") != shownBefore; })) << program_.output();
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), kMonitors), 0);

    program_.stop();
    EXPECT_EQ(program_.output().find("niet instellen"), std::string::npos) << program_.output();
}

} // namespace
} // namespace tolvan
