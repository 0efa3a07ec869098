// The real program beside the real xfdesktop on two real outputs of different sizes (Xorg with
// the dummy driver): each output shows its own part of Tolvan.bmp, pixel for pixel, after
// start-up and after a change by the hot key.

#include "services/desktop_program.h"
#include "services/dummy_xorg_display.h"
#include "services/shown_wallpaper.h"
#include "services/xfce_desktop_session.h"

#include <memory>

namespace tolvan {
namespace {

std::vector<MonitorOutput> monitors()
{
    std::vector<MonitorOutput> monitors;
    for (const DummyXorgDisplay::Output &output : DummyXorgDisplay::twoOutputs())
        monitors.push_back({output.name, output.size, QPoint(output.x, 0)});
    return monitors;
}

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

    QString bitmap() const { return QString::fromStdString(program_.file("Tolvan.bmp")); }

    // The pictures the outputs show, one line each.
    QString shownFiles() const
    {
        QString shown;
        for (const MonitorOutput &monitor : monitors())
            shown += desktop_->query({"-p", "/backdrop/screen0/monitor" + monitor.name + "/workspace0/last-image"}) + "\n";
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
    ASSERT_TRUE(startedAndOutOfTheWay(server_->name(), program_, extra));
    const QString folder = QString::fromStdString(program_.folder());
    ASSERT_TRUE(waitUntil([&] { return shownFiles().count(folder) == 2; })) << shownFiles().toStdString() << "\n"
                                                                            << program_.output();
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), monitors()), 0);

    const std::string before = fileBytes(bitmap().toStdString());
    const QString shownBefore = shownFiles();
    ASSERT_TRUE(pressKeys(server_->name(), "ctrl+shift+a"));
    const auto everyOutputChanged = [&] {
        const QStringList now = shownFiles().split('\n');
        const QStringList was = shownBefore.split('\n');
        for (int i = 0; i < 2; ++i) {
            if (now[i] == was[i] || !now[i].startsWith(folder))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil(everyOutputChanged)) << shownFiles().toStdString() << "\n" << program_.output();
    EXPECT_NE(fileBytes(bitmap().toStdString()), before);
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), monitors()), 0);

    program_.stop();
    EXPECT_EQ(program_.output().find("niet instellen"), std::string::npos) << program_.output();
}

} // namespace
} // namespace tolvan
