/*
 * Answers whether a notification area exists by asking the X server for an XEmbed tray first and,
 * only when there is none, the session bus for a StatusNotifier host. watch() starts a one-second
 * timer whose ticks run look(). The first tick that finds a tray stops the timer and emits
 * trayAppeared(), so one watch() gives the signal at most once.
 */
#include "platform/tray_availability.h"

#include "platform/x11/x11_tray_selection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace tolvan {

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
constexpr int WatcherAnswerMs = 1000;

// A StatusNotifier watcher with a host registered: something shows the items.
bool statusNotifierHostPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // When no watcher is registered, the blocking property call below is skipped on every poll.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(WatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks for up to WatcherAnswerMs, so a slow watcher can hold the event loop for that long on
    // each poll tick.
    const QDBusMessage reply = bus.call(get, QDBus::Block, WatcherAnswerMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace

TrayAvailability::TrayAvailability(QObject *parent) : QObject(parent)
{
    poll_.setInterval(1000);
    connect(&poll_, &QTimer::timeout, this, &TrayAvailability::look);
}

bool TrayAvailability::isAvailable()
{
    return xembedTrayPresent() || statusNotifierHostPresent();
}

void TrayAvailability::watch()
{
    poll_.start();
}

void TrayAvailability::look()
{
    if (!isAvailable())
        return;
    // Stopped before the emit, so that later ticks cannot repeat the signal.
    poll_.stop();
    emit trayAppeared();
}

} // namespace tolvan
