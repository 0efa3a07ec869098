// The real program beside the real xfdesktop on one Xvfb monitor: what the screen shows is
// Tolvan.bmp, pixel for pixel, after start-up and after a change by the hot key.

#include "services/desktop_program.h"
#include "services/shown_wallpaper.h"
#include "services/xfce_desktop_session.h"

#include "integration/xvfb_display.h"

#include <QDir>

#include <memory>

namespace tolvan {
namespace {

const std::vector<MonitorOutput> kMonitors = {{QStringLiteral("screen"), QSize(1280, 1024), QPoint(0, 0)}};

// One X server and one desktop for the whole program: xfdesktop takes seconds to start.
class XfdesktopProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sanitizedBuild())
            return;
        server_ = new XvfbDisplay("1280x1024x24");
        desktop_ = new XfceDesktopSession(server_->name());
        started_ = new ::testing::AssertionResult(desktop_->start({QStringLiteral("screen")}));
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
        ASSERT_TRUE(server_->isRunning());
        ASSERT_TRUE(*started_) << desktop_->log().toStdString();
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    }

    QString bitmap() const { return QString::fromStdString(program_.file("Tolvan.bmp")); }
    QString shownFile() const { return desktop_->query({"-p", "/backdrop/screen0/monitorscreen/workspace0/last-image"}); }

    static XvfbDisplay *server_;
    static XfceDesktopSession *desktop_;
    static ::testing::AssertionResult *started_;
    StagedProgram program_;
};

XvfbDisplay *XfdesktopProgramTest::server_ = nullptr;
XfceDesktopSession *XfdesktopProgramTest::desktop_ = nullptr;
::testing::AssertionResult *XfdesktopProgramTest::started_ = nullptr;

TEST_F(XfdesktopProgramTest, TheScreenShowsTolvanBmpAfterStartUpAndAfterAHotKeyChange)
{
    program_.writeConfig(configShowing(2));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    ASSERT_TRUE(startedAndOutOfTheWay(server_->name(), program_, extra));
    const QString folder = QString::fromStdString(program_.folder());
    ASSERT_TRUE(waitUntil([&] { return shownFile().startsWith(folder); })) << shownFile().toStdString() << "\n"
                                                                           << program_.output();
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), kMonitors), 0);

    const std::string before = fileBytes(bitmap().toStdString());
    const QString shownBefore = shownFile();
    ASSERT_TRUE(pressKeys(server_->name(), "ctrl+shift+a"));
    ASSERT_TRUE(waitUntil([&] { return shownFile() != shownBefore; })) << program_.output();
    EXPECT_NE(fileBytes(bitmap().toStdString()), before);
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), kMonitors), 0);

    program_.stop();
    EXPECT_EQ(program_.output().find("niet instellen"), std::string::npos) << program_.output();
}

} // namespace
} // namespace tolvan
