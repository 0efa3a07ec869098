#include "platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace tolvan {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

bool DesktopNotifications::preferred()
{
    return qEnvironmentVariable("TOLVAN_NOTIFICATIONS") == QLatin1String("desktop")
           || QGuiApplication::platformName() == QLatin1String("wayland");
}

void DesktopNotifications::notify(const QString &summary, const QString &body, const QList<Action> &actions,
                                  int timeoutMs)
{
    QStringList actionList;
    for (const Action &action : actions)
        actionList << action.key << action.label;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    call << QStringLiteral("Tolvan") << shown_ << QStringLiteral("tolvan") << summary << body << actionList
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("tolvan")}} << timeoutMs;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
        const QDBusPendingReply<uint> reply = *done;
        done->deleteLater();
        if (reply.isError()) {
            emit failed(reply.error().message());
            return;
        }
        shown_ = reply.value();
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString &key)
{
    if (id != 0 && id == shown_)
        emit actionInvoked(key);
}

void DesktopNotifications::onClosed(uint id, uint)
{
    if (id == shown_)
        shown_ = 0;
}

} // namespace tolvan
