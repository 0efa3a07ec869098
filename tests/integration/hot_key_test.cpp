// The global hot key on a private Xvfb, pressed through XTEST by xdotool.

#include "integration/xvfb_display.h"

#include "platform/x11/hot_key.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace tolvan {
namespace {

// One Xvfb and a QGuiApplication on it, for one test.
class HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.isRunning());
        display_ = server_.name();
        argv_[4] = display_.data();
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
    void TearDown() override { application_.reset(); }

    bool press(const char *keys) const { return server_.run("xdotool", {"key", keys}); }

    // Runs the event loop until the count reaches want or ten seconds have passed.
    static bool waitFor(const int &count, int want)
    {
        QElapsedTimer clock;
        clock.start();
        while (count < want && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return count >= want;
    }

    XvfbDisplay server_{"1024x768x24"};
    std::string display_;
    int argc_ = 5;
    char program_[16] = "hot_key_test";
    char platformOption_[16] = "-platform";
    char platform_[8] = "xcb";
    char displayOption_[16] = "-display";
    char *argv_[6] = {program_, platformOption_, platform_, displayOption_, nullptr, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

// Another X client that grabs Ctrl+Shift+A with given lock modifiers.
class OtherClient {
public:
    explicit OtherClient(const std::string &display)
        : connection_(xcb_connect(display.c_str(), nullptr))
    {
    }
    ~OtherClient() { xcb_disconnect(connection_); }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    // Whether the server granted the grab of the A key with Control, Shift and extra.
    bool grab(std::uint16_t extra)
    {
        const xcb_setup_t *setup = xcb_get_setup(connection_);
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        const std::uint8_t keycode = keycodeOfA();
        xcb_generic_error_t *error = xcb_request_check(
            connection_,
            xcb_grab_key_checked(connection_, 1, root,
                                 static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | extra),
                                 keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool granted = error == nullptr;
        std::free(error);
        return granted;
    }

private:
    std::uint8_t keycodeOfA()
    {
        const xcb_setup_t *setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        std::uint8_t keycode = 0;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && keycode == 0; ++i) {
            if (symbols[i] == 0x61)
                keycode = static_cast<std::uint8_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
        }
        std::free(mapping);
        return keycode;
    }

    xcb_connection_t *connection_;
};

TEST_F(HotKeyTest, CtrlShiftAArrivesAlsoWithLockKeysOn)
{
    EXPECT_TRUE(HotKey::canGrabHotKey());
    HotKey hotKey;
    ASSERT_TRUE(hotKey.registerKey());
    int presses = 0;
    QObject::connect(&hotKey, &HotKey::hotKeyPressed, [&] { ++presses; });

    // Other combinations of the same key are not the hot key: the next real press is the
    // first one counted.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(press("shift+a"));
    ASSERT_TRUE(press("ctrl+shift+a"));
    EXPECT_TRUE(waitFor(presses, 1));
    EXPECT_EQ(presses, 1);

    for (const char *lock : {"Num_Lock", "Caps_Lock"}) {
        SCOPED_TRACE(lock);
        ASSERT_TRUE(press(lock));
        const int before = presses;
        ASSERT_TRUE(press("ctrl+shift+a"));
        EXPECT_TRUE(waitFor(presses, before + 1));
    }
    // Both locks on now.
    const int before = presses;
    ASSERT_TRUE(press("ctrl+shift+a"));
    EXPECT_TRUE(waitFor(presses, before + 1));
    EXPECT_EQ(presses, 4);
}

TEST_F(HotKeyTest, UnregisterReleasesEveryVariant)
{
    HotKey hotKey;
    ASSERT_TRUE(hotKey.registerKey());
    OtherClient other(display_);
    EXPECT_FALSE(other.grab(0)) << "the hot key was not held";
    hotKey.unregisterKey();
    EXPECT_FALSE(hotKey.isRegistered());
    for (const int lock : {0, int{XCB_MOD_MASK_LOCK}, int{XCB_MOD_MASK_2}, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK}) {
        SCOPED_TRACE(lock);
        EXPECT_TRUE(other.grab(static_cast<std::uint16_t>(lock)));
    }
}

TEST_F(HotKeyTest, KeyHeldByAnotherClientFailsAndLeavesNothingGrabbed)
{
    // The other client holds one variant only: the NumLock one.
    OtherClient other(display_);
    ASSERT_TRUE(other.grab(XCB_MOD_MASK_2));
    HotKey hotKey;
    EXPECT_FALSE(hotKey.registerKey());
    EXPECT_FALSE(hotKey.isRegistered());
    // The variants that were granted to us have been given back.
    OtherClient third(display_);
    for (const int lock : {0, int{XCB_MOD_MASK_LOCK}, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK}) {
        SCOPED_TRACE(lock);
        EXPECT_TRUE(third.grab(static_cast<std::uint16_t>(lock)));
    }
}

TEST(HotKeyWithoutX11Test, OtherPlatformsHaveNoHotKey)
{
    int argc = 3;
    char program[] = "hot_key_test";
    char option[] = "-platform";
    char platform[] = "offscreen";
    char *argv[] = {program, option, platform, nullptr};
    QGuiApplication application(argc, argv);
    EXPECT_FALSE(HotKey::canGrabHotKey());
    HotKey hotKey;
    EXPECT_FALSE(hotKey.registerKey());
}

} // namespace
} // namespace tolvan
