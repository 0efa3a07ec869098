// The real program beside the real KDE Plasma 5 (kwin_x11 and plasmashell) on two real outputs
// of different sizes (Xorg with the dummy driver): each screen shows exactly its own part of
// Tolvan.bmp, pixel for pixel, after start-up and after a change by the hot key.

#include "services/plasma_desktop_session.h"
#include "services/shared_desktop_test.h"
#include "services/two_outputs_hot_key_check.h"

#include <QUrl>

namespace tolvan {
namespace {

// One X server and one desktop for the whole program: Plasma takes many seconds to start.
class PlasmaTwoOutputsProgramTest : public SharedDesktopTest<PlasmaTwoOutputsProgramTest> {
public:
    static ::testing::AssertionResult startDesktop()
    {
        server_ = std::make_unique<DummyXorgDisplay>();
        if (::testing::AssertionResult started = server_->start(DummyXorgDisplay::twoOutputs()); !started)
            return started;
        desktop_ = std::make_unique<PlasmaDesktopSession>(server_->name());
        return desktop_->start(static_cast<int>(DummyXorgDisplay::twoOutputs().size()));
    }

    static void stopDesktop()
    {
        desktop_.reset();
        server_.reset();
    }

protected:
    static inline std::unique_ptr<DummyXorgDisplay> server_;
    static inline std::unique_ptr<PlasmaDesktopSession> desktop_;
};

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
