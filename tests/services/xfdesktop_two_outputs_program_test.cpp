// The real program beside the real xfdesktop on two real outputs of different sizes (Xorg with
// the dummy driver): each output shows its own part of Tolvan.bmp, pixel for pixel, after
// start-up and after a change by the hot key.

#include "services/two_outputs_hot_key_check.h"
#include "services/xfce_desktop_session.h"

namespace tolvan {
namespace {

// One X server and one desktop for the whole program. The outputs are laid out before
// xfdesktop starts: it takes the monitors it finds at its start.
class XfdesktopTwoOutputsProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sanitizedBuild())
            return;
        server_ = new DummyXorgDisplay;
        started_ = new ::testing::AssertionResult(server_->start(DummyXorgDisplay::twoOutputs()));
        if (!*started_)
            return;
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
        ASSERT_TRUE(*started_);
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    }

    // The pictures the outputs show, in the outputs' order.
    QStringList shownFiles() const
    {
        QStringList shown;
        for (const MonitorOutput &monitor : twoOutputMonitors())
            shown << desktop_->query({"-p", "/backdrop/screen0/monitor" + monitor.name + "/workspace0/last-image"});
        return shown;
    }

    static DummyXorgDisplay *server_;
    static XfceDesktopSession *desktop_;
    static ::testing::AssertionResult *started_;
    StagedProgram program_;
};

DummyXorgDisplay *XfdesktopTwoOutputsProgramTest::server_ = nullptr;
XfceDesktopSession *XfdesktopTwoOutputsProgramTest::desktop_ = nullptr;
::testing::AssertionResult *XfdesktopTwoOutputsProgramTest::started_ = nullptr;

TEST_F(XfdesktopTwoOutputsProgramTest, EachOutputShowsItsPartAfterStartUpAndAfterAHotKeyChange)
{
    program_.writeConfig(configShowing(2));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    expectEachOutputShowsItsPartBeforeAndAfterAHotKeyChange(*server_, program_, extra, [this] { return shownFiles(); },
                                                            QString::fromStdString(program_.folder()));
}

} // namespace
} // namespace tolvan
