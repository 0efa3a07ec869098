// Start-up of the real program while another client holds Ctrl+Shift+A: the message that the
// hot key cannot be used is on the screen while start-up goes on (the first wallpaper is set and
// the window opens); later starts in the same situation do not show it again, and once the key
// has worked, the next failure is told again.

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

#include "integration/shipped_tables.h"
#include "integration/started_program.h" // last: Xlib's macros

#include <X11/keysym.h>

namespace tolvan {
namespace {

// A change due at start (no next moment stored), the window shown, no online check.
constexpr const char *kChangeAtStart = "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nminimized=0\r\n"
                                       "[scherm]\r\nlinks=0\r\nboven=0\r\n[kalender]\r\ntoon=0\r\n";

// Another client's grab of Ctrl+Shift+A (with and without NumLock, as the program grabs it).
class KeyHolder {
public:
    explicit KeyHolder(const std::string &display) : observer_(display) {}
    bool grab()
    {
        const KeyCode key = XKeysymToKeycode(observer_.display(), XK_a);
        for (unsigned extra : {0u, unsigned(Mod2Mask), unsigned(LockMask), unsigned(Mod2Mask | LockMask)})
            XGrabKey(observer_.display(), key, ControlMask | ShiftMask | extra, observer_.root(), True, GrabModeAsync,
                     GrabModeAsync);
        XSync(observer_.display(), False);
        return observer_.isOpen();
    }
    void release()
    {
        XUngrabKey(observer_.display(), AnyKey, AnyModifier, observer_.root());
        XSync(observer_.display(), False);
    }

private:
    XObserver observer_;
};

class HotKeyMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XObserver::ignoreVanishedWindows();
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        useShippedTables(program);
        program.writeConfig(kChangeAtStart);
    }

    bool windowOfWidth(bool wide) const
    {
        XObserver observer(server.name());
        for (const auto &size : observer.shownWindowSizes("Tolvan")) {
            if ((size.first >= 600) == wide)
                return true;
        }
        return false;
    }
    bool messageShown() const { return windowOfWidth(false); }
    bool wallpaperSet() const { return QFileInfo::exists(QString::fromStdString(program.file("Tolvan.bmp"))); }

    // Starts the program and waits until start-up is through (window and wallpaper).
    void start()
    {
        std::remove(program.file("Tolvan.bmp").c_str());
        ASSERT_TRUE(program.start(server.name()));
        ASSERT_TRUE(waitUntil([&] { return (windowOfWidth(true) && wallpaperSet()) || !program.isRunning(); }))
            << program.output();
        ASSERT_TRUE(program.isRunning()) << program.output();
    }

    // Whether the message comes within a few seconds after start-up.
    bool messageComes() const { return waitUntil([&] { return messageShown(); }, 4000); }

    XvfbDisplay server{"1024x768x24"};
    StagedProgram program;
};

TEST_F(HotKeyMessageTest, TheMessageHoldsNothingBackAndIsToldOncePerSituation)
{
    KeyHolder holder(server.name());
    ASSERT_TRUE(holder.grab());

    start();
    // All three at once: the message is still up while the wallpaper is set and the window is open.
    EXPECT_TRUE(messageShown()) << program.output();
    EXPECT_NE(program.output().find("Het is niet mogelijk om CTRL+SHIFT+A (HotKey) te gebruiken"), std::string::npos);
    program.stop();

    start();
    EXPECT_FALSE(messageComes()) << "the same situation is not told again";
    program.stop();

    // The key works once: the next failure is a new situation.
    holder.release();
    start();
    EXPECT_FALSE(messageComes());
    program.stop();
    ASSERT_TRUE(holder.grab());
    start();
    EXPECT_TRUE(messageComes()) << "told again after the key had worked";
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
