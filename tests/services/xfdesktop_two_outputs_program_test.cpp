// The real program beside the real xfdesktop on two real outputs of different sizes (Xorg with
// the dummy driver): each output shows its own part of Tolvan.bmp, pixel for pixel, after
// start-up and after a change by the hot key.

#include "services/shared_desktop_test.h"
#include "services/two_outputs_hot_key_check.h"
#include "services/xfce_desktop_session.h"

namespace tolvan {
namespace {

// One X server and one desktop for the whole program. The outputs are laid out before
// xfdesktop starts: it takes the monitors it finds at its start.
class XfdesktopTwoOutputsProgramTest : public SharedDesktopTest<XfdesktopTwoOutputsProgramTest> {
public:
    static ::testing::AssertionResult startDesktop()
    {
        server_ = std::make_unique<DummyXorgDisplay>();
        if (::testing::AssertionResult started = server_->start(DummyXorgDisplay::twoOutputs()); !started)
            return started;
        desktop_ = std::make_unique<XfceDesktopSession>(server_->name());
        return desktop_->start({QStringLiteral("DUMMY0"), QStringLiteral("DUMMY1")});
    }

    static void stopDesktop()
    {
        desktop_.reset();
        server_.reset();
    }

protected:

    // The pictures the outputs show, in the outputs' order.
    QStringList shownFiles() const
    {
        QStringList shown;
        for (const MonitorOutput &monitor : twoOutputMonitors())
            shown << desktop_->query({"-p", "/backdrop/screen0/monitor" + monitor.name + "/workspace0/last-image"});
        return shown;
    }

    static inline std::unique_ptr<DummyXorgDisplay> server_;
    static inline std::unique_ptr<XfceDesktopSession> desktop_;
};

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
