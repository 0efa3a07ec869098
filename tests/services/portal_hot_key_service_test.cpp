// The Wayland hot key against a stand-in GlobalShortcuts portal on the test's private session bus.
#include "services/bus_service_process.h"

#include "platform/wayland/portal_hot_key.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace tolvan {
namespace {

class PortalHotKeyServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onSessionBus());
        ASSERT_TRUE(folder_.isValid());
        // Counting signals, not just noting them, lets the tests check that a press or a failure
        // is reported exactly once.
        QObject::connect(&hotKey_, &GlobalHotKey::hotKeyPressed, [this] { ++presses_; });
        QObject::connect(&hotKey_, &GlobalHotKey::registrationFailed, [this] { ++failures_; });
    }

    // An ASSERT inside this void helper only leaves the helper; the caller goes on, so a failed
    // start shows up as the test's later waits timing out.
    void startPortal(const char *mode)
    {
        portal_ = std::make_unique<BusServiceProcess>(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral(TOLVAN_PORTAL_STAND_IN),
            QStringList{QString::fromLatin1(mode), recordPath()});
        ASSERT_TRUE(portal_->start());
    }

    QString recordPath() const { return folder_.path() + QStringLiteral("/shortcuts.txt"); }

    // Calls one of the stand-in's own methods (Bind, CloseSession).
    static void tellPortal(const char *method)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.tolvan.PortalStandIn"),
                                                           QString::fromLatin1(method));
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Makes the stand-in portal report the shortcut as pressed.
    static void press(const QString &shortcutId)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.tolvan.PortalStandIn"),
                                                           QStringLiteral("Activate"));
        call << shortcutId;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Runs the event loop until the condition holds or twenty seconds have passed.
    template <typename Condition>
    static bool waitUntil(Condition condition)
    {
        // Events are processed in steps of at most 20 ms so the portal's replies and signals reach
        // hotKey_; the condition is checked again after the deadline, so one that came true on the
        // last step still counts.
        const QDeadlineTimer deadline(20000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    // Runs a second round trip over the bus, so that anything the portal sent before has arrived.
    static void settle()
    {
        // A blocking round trip to the bus daemon; processEvents then delivers whatever arrived
        // meanwhile to the hot key's handlers.
        QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder_;
    std::unique_ptr<BusServiceProcess> portal_;
    PortalHotKey hotKey_;
    int presses_ = 0;
    int failures_ = 0;
};

TEST_F(PortalHotKeyServiceTest, BindsCtrlShiftAAndTurnsActivationsIntoPresses)
{
    startPortal("accept");
    hotKey_.start();
    // Right after start() it must not be registered yet, which shows start() returns without
    // waiting for the portal's answer.
    EXPECT_FALSE(hotKey_.isRegistered()) << "start() must not wait for the portal";
    ASSERT_TRUE(waitUntil([&] { return hotKey_.isRegistered() || failures_ > 0; }));
    ASSERT_TRUE(hotKey_.isRegistered());

    QFile record(recordPath());
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll().toStdString(), "change-wallpaper | Tolvan: volgende achtergrond | CTRL+SHIFT+a\n");

    // The foreign id goes first: if it were counted, presses_ would reach 1 before the real press,
    // and the count of 2 at the end would be 3.
    press(QStringLiteral("some-other-shortcut"));
    press(QStringLiteral("change-wallpaper"));
    ASSERT_TRUE(waitUntil([&] { return presses_ >= 1; }));
    press(QStringLiteral("change-wallpaper"));
    ASSERT_TRUE(waitUntil([&] { return presses_ >= 2; }));
    // Settling before the exact count lets a late, unwanted extra press arrive and be caught.
    settle();
    EXPECT_EQ(presses_, 2) << "only the own shortcut is a press";

    hotKey_.unregisterKey();
    EXPECT_FALSE(hotKey_.isRegistered());
    // Pressing after unregisterKey() and settling proves the activation reaches the bus but is no
    // longer turned into hotKeyPressed.
    press(QStringLiteral("change-wallpaper"));
    settle();
    EXPECT_EQ(presses_, 2) << "after unregisterKey() an activation is no press";
    EXPECT_EQ(failures_, 0);
}

// A portal that refuses, one without the interface, and none at all: each is a failed registration,
// reported once.
TEST_F(PortalHotKeyServiceTest, RefusedOrMissingPortalFailsOnce)
{
    struct Case {
        const char *mode;
        GlobalHotKey::Failure failure;
    };
    for (const auto &[mode, failure] : {Case{"", GlobalHotKey::Failure::Unavailable},
                                        Case{"refuse", GlobalHotKey::Failure::Refused},
                                        Case{"no-interface", GlobalHotKey::Failure::Unavailable}}) {
        SCOPED_TRACE(*mode ? mode : "no portal");
        portal_.reset();
        ASSERT_TRUE(waitUntil([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.portal.Desktop"));
        }));
        // A local PortalHotKey per case, so the failure state and signal count of one case never
        // carry into the next.
        PortalHotKey hotKey;
        int failures = 0;
        QObject::connect(&hotKey, &GlobalHotKey::registrationFailed, [&] { ++failures; });
        if (*mode)
            startPortal(mode);
        hotKey.start();
        ASSERT_TRUE(waitUntil([&] { return failures > 0; }));
        // A second start() after the failure, followed by a settle, must not report the failure
        // again.
        hotKey.start();
        settle();
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(hotKey.failure(), failure) << "only a missing portal makes the key impossible";
        EXPECT_FALSE(hotKey.isRegistered());
    }
}

// KDE Plasma answers BindShortcuts at once without the shortcut and asks the user in a dialog of
// its own: the session stays open, and the binding that arrives later makes the key work.
TEST_F(PortalHotKeyServiceTest, ABindingThatArrivesLaterMakesTheKeyWork)
{
    int registered = 0;
    QObject::connect(&hotKey_, &GlobalHotKey::registered, [&] { ++registered; });
    startPortal("later");
    hotKey_.start();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(recordPath()); })) << "BindShortcuts never came";
    // Two round trips give the empty answer and anything that follows it time to be handled before
    // checking that no failure was reported.
    settle();
    settle();
    EXPECT_EQ(failures_, 0) << "an empty answer is no refusal";
    EXPECT_FALSE(hotKey_.isRegistered());

    tellPortal("Bind");
    ASSERT_TRUE(waitUntil([&] { return hotKey_.isRegistered() || failures_ > 0; }));
    EXPECT_TRUE(hotKey_.isRegistered());
    // The late binding must emit registered exactly once.
    EXPECT_EQ(registered, 1);
    press(QStringLiteral("change-wallpaper"));
    EXPECT_TRUE(waitUntil([&] { return presses_ == 1; }));
    EXPECT_EQ(failures_, 0);
}

TEST_F(PortalHotKeyServiceTest, ASessionClosedBeforeAnyBindingIsAFailure)
{
    startPortal("later");
    hotKey_.start();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(recordPath()); }));
    settle();
    // Closing the session before any binding must end as one Refused failure, not as waiting
    // forever.
    tellPortal("CloseSession");
    ASSERT_TRUE(waitUntil([&] { return failures_ > 0; }));
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(hotKey_.failure(), GlobalHotKey::Failure::Refused);
    EXPECT_FALSE(hotKey_.isRegistered());
}

} // namespace
} // namespace tolvan
