// The real program beside the real xfdesktop on one Xvfb monitor: what the screen shows is
// Tolvan.bmp, pixel for pixel, after start-up and after a change by the hot key.

#include "services/desktop_program.h"
#include "services/shared_desktop_test.h"
#include "services/shown_wallpaper.h"
#include "services/xfce_desktop_session.h"

#include "integration/xvfb_display.h"

#include <QDir>

#include <memory>

namespace tolvan {
namespace {

// The single output is named "screen", the same name startDesktop hands to the session. It spans
// the whole 1280x1024 server screen from the origin, so the bitmap is compared with the entire
// screen.
const std::vector<MonitorOutput> kMonitors = {{QStringLiteral("screen"), QSize(1280, 1024), QPoint(0, 0)}};

// One X server and one desktop for the whole program: xfdesktop takes seconds to start.
class XfdesktopProgramTest : public SharedDesktopTest<XfdesktopProgramTest> {
public:
    static ::testing::AssertionResult startDesktop()
    {
        // The server's size matches the one output in kMonitors.
        server_ = std::make_unique<XvfbDisplay>("1280x1024x24");
        if (!server_->isRunning())
            return ::testing::AssertionFailure() << "Xvfb did not start";
        desktop_ = std::make_unique<XfceDesktopSession>(server_->name());
        ::testing::AssertionResult started = desktop_->start({QStringLiteral("screen")});
        // When the session fails to start, its log is added to the failure message so the cause
        // shows in the test output.
        if (!started)
            started << desktop_->log().toStdString();
        return started;
    }

    static void stopDesktop()
    {
        // The desktop is reset before the X server it runs on.
        desktop_.reset();
        server_.reset();
    }

protected:

    QString bitmap() const { return QString::fromStdString(program_.file("Tolvan.bmp")); }
    // This is the picture xfdesktop last set for workspace 0 of the monitor "screen", read through
    // the session's query.
    QString shownFile() const { return desktop_->query({"-p", "/backdrop/screen0/monitorscreen/workspace0/last-image"}); }

    static inline std::unique_ptr<XvfbDisplay> server_;
    static inline std::unique_ptr<XfceDesktopSession> desktop_;
};

TEST_F(XfdesktopProgramTest, TheScreenShowsTolvanBmpAfterStartUpAndAfterAHotKeyChange)
{
    program_.writeConfig(configShowing(2));
    QProcessEnvironment extra;
    // XFCE is named as the current desktop only in the extra environment handed to the program.
    extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    ASSERT_TRUE(startedAndOutOfTheWay(server_->name(), program_, extra));
    const QString folder = QString::fromStdString(program_.folder());
    // The pixel check waits until xfdesktop reports a file inside the program folder. On a
    // timeout, the last reported path and the program's output are both printed.
    ASSERT_TRUE(waitUntil([&] { return shownFile().startsWith(folder); })) << shownFile().toStdString() << "\n"
                                                                           << program_.output();
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), kMonitors), 0);

    // Both the bitmap's bytes and the shown path are taken before the key press. That lets the
    // test prove a change both in the file and in xfdesktop's setting.
    const std::string before = fileBytes(bitmap().toStdString());
    const QString shownBefore = shownFile();
    ASSERT_TRUE(pressKeys(server_->name(), "ctrl+shift+a"));
    ASSERT_TRUE(waitUntil([&] { return shownFile() != shownBefore; })) << program_.output();
    EXPECT_NE(fileBytes(bitmap().toStdString()), before);
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), kMonitors), 0);

    program_.stop();
    // The program is stopped first so its output is complete before it is searched.
    EXPECT_EQ(program_.output().find("niet instellen"), std::string::npos) << program_.output();
}

} // namespace
} // namespace tolvan
