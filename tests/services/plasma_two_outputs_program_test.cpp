// The real program beside the real KDE Plasma 5 (kwin_x11 and plasmashell) on two real outputs
// of different sizes (Xorg with the dummy driver): each screen shows exactly its own part of
// Tolvan.bmp, pixel for pixel, after start-up and after a change by the hot key.

#include "services/plasma_desktop_session.h"
#include "services/two_outputs_hot_key_check.h"

#include <QUrl>

namespace tolvan {
namespace {

// One X server and one desktop for the whole program: Plasma takes many seconds to start.
class PlasmaTwoOutputsProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sanitizedBuild())
            return;
        server_ = new DummyXorgDisplay;
        started_ = new ::testing::AssertionResult(server_->start(DummyXorgDisplay::twoOutputs()));
        if (!*started_)
            return;
        desktop_ = new PlasmaDesktopSession(server_->name());
        *started_ = desktop_->start(static_cast<int>(DummyXorgDisplay::twoOutputs().size()));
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

    static DummyXorgDisplay *server_;
    static PlasmaDesktopSession *desktop_;
    static ::testing::AssertionResult *started_;
    StagedProgram program_;
};

DummyXorgDisplay *PlasmaTwoOutputsProgramTest::server_ = nullptr;
PlasmaDesktopSession *PlasmaTwoOutputsProgramTest::desktop_ = nullptr;
::testing::AssertionResult *PlasmaTwoOutputsProgramTest::started_ = nullptr;

TEST_F(PlasmaTwoOutputsProgramTest, EachOutputShowsItsPartAfterStartUpAndAfterAHotKeyChange)
{
    program_.writeConfig(configShowing(2));
    // The program runs in the session: its environment, with the program folder as its home.
    QProcessEnvironment extra = desktop_->environment();
    extra.insert(QStringLiteral("HOME"), QString::fromStdString(program_.folder()));
    expectEachOutputShowsItsPartBeforeAndAfterAHotKeyChange(
        *server_, program_, extra, [] { return desktop_->shownFiles(); },
        QUrl::fromLocalFile(QString::fromStdString(program_.folder())).toString());
}

} // namespace
} // namespace tolvan
