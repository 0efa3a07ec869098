// The check's news through the desktop's notification service, against a stand-in service on a
// private bus whose configuration knows no service files but the tests' own: no real
// notification daemon can be started in its place.
#include "services/bus_service_process.h"

#include "platform/desktop_notifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

namespace tolvan {
namespace {

// Polls the condition, letting the event loop run in slices of at most 20 ms, so that queued D-Bus
// replies and signals reach DesktopNotifications between checks. It gives up after 20 s and
// returns one last evaluation, so a condition met right at the deadline still counts.
template <typename Condition>
bool waitUntil(Condition condition)
{
    const QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Calls Invoke(id, key) synchronously on the service program's own interface, so each call is
// handled before the next one is sent. A failed ASSERT here leaves only this helper, but gtest
// still records the failure for the test.
void invoke(uint id, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/freedesktop/Notifications"),
                                                       QStringLiteral("org.tolvan.NotificationsStandIn"),
                                                       QStringLiteral("Invoke"));
    call << id << key;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

// An empty string while the file does not exist yet, which the wait loops below read as nothing
// recorded so far.
QString recorded(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// No program owns org.freedesktop.Notifications on this bus, so DesktopNotifications must emit
// failed; without that signal the wait runs into its 20 s deadline.
TEST(DesktopNotificationsServiceTest, WithoutAServiceTheSenderIsToldAtOnce)
{
    ASSERT_TRUE(onSessionBus());
    DesktopNotifications notifications;
    QString reason;
    QObject::connect(&notifications, &DesktopNotifications::failed, [&](const QString &why) { reason = why; });
    notifications.notify(QStringLiteral("Tolvan"), QStringLiteral("Versie 2.0"), {}, 10000);
    EXPECT_TRUE(waitUntil([&] { return !reason.isEmpty(); })) << "the pop-up would never come";
}

TEST(DesktopNotificationsServiceTest, TheNewsWithItsLinksAsActionsAndTheChosenActionReported)
{
    ASSERT_TRUE(onSessionBus());
    QTemporaryDir folder;
    const QString record = folder.path() + QStringLiteral("/notifications.txt");
    // The record path is the program's only argument. It is started before DesktopNotifications
    // exists, so the bus name is already owned when notify is called.
    BusServiceProcess service(QStringLiteral("org.freedesktop.Notifications"),
                              QStringLiteral(TOLVAN_NOTIFICATIONS_STAND_IN), {record});
    ASSERT_TRUE(service.start());

    DesktopNotifications notifications;
    QStringList chosen;
    int failures = 0;
    QObject::connect(&notifications, &DesktopNotifications::actionInvoked, [&](const QString &key) { chosen << key; });
    QObject::connect(&notifications, &DesktopNotifications::failed, [&] { ++failures; });
    notifications.notify(QStringLiteral("Tolvan"), QStringLiteral("Nieuwe versie 2.0\nNieuwe afbeeldingen 12"),
                         {{QStringLiteral("version"), QStringLiteral("Nieuwe versie")},
                          {QStringLiteral("pictures"), QStringLiteral("Nieuwe afbeeldingen")}},
                         10000);
    // The third field is 0 for a first notification. The actions show up as key,label pairs in the
    // order given, and the body's line break is escaped as \n.
    ASSERT_TRUE(waitUntil([&] { return !recorded(record).isEmpty(); }));
    EXPECT_EQ(recorded(record).toStdString(),
              "41 | Tolvan | 0 | Tolvan | Nieuwe versie 2.0\\nNieuwe afbeeldingen 12 | "
              "version,Nieuwe versie,pictures,Nieuwe afbeeldingen | 10000\n");

    // The next one replaces the notification on the screen.
    notifications.notify(QStringLiteral("Tolvan"), QStringLiteral("Nieuwe versie 2.1"),
                         {{QStringLiteral("version"), QStringLiteral("Nieuwe versie")}}, 10000);
    // Counting line breaks waits for the second Notify call rather than for any change to the
    // file.
    ASSERT_TRUE(waitUntil([&] { return recorded(record).count(QLatin1Char('\n')) == 2; }));
    // The third field now holds 41, the id of the first notification, which this one replaces.
    EXPECT_TRUE(recorded(record).endsWith(QStringLiteral("42 | Tolvan | 41 | Tolvan | Nieuwe versie 2.1 | "
                                                         "version,Nieuwe versie | 10000\n")))
        << recorded(record).toStdString();

    // Had 41 been reported, chosen would start with "pictures"; the final comparison would catch
    // that.
    invoke(41, QStringLiteral("pictures")); // the replaced one: not ours any more
    invoke(42, QStringLiteral("version"));
    ASSERT_TRUE(waitUntil([&] { return !chosen.isEmpty(); }));
    invoke(7, QStringLiteral("pictures")); // another program's notification
    invoke(42, QStringLiteral("version"));
    // Exactly two entries, both "version", prove that both the replaced id 41 and the foreign id 7
    // were dropped.
    ASSERT_TRUE(waitUntil([&] { return chosen.size() >= 2; }));
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("version"), QStringLiteral("version")}));
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace tolvan
