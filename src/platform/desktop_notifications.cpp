/*
 * Sends notifications to the freedesktop notification service and listens for its ActionInvoked
 * and NotificationClosed signals. Each Notify passes shown_ as the id to replace, so a new
 * notification takes the place of the last one. While a Notify still awaits its id, a newer
 * request waits in next_ and is sent once that answer arrives. Signals from the service count only
 * when they name the id in shown_.
 */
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
    // These signals come for every notification on the bus, so the slots filter by id.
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
    const Request request{summary, body, actions, timeoutMs};
    // The one on its way must be known by its id before this one can replace it.
    if (answerDue_) {
        // Only the latest waiting request is kept; one that was waiting and never went out is
        // overwritten.
        next_ = request;
        return;
    }
    send(request);
}

void DesktopNotifications::send(const Request &request)
{
    QStringList actionList;
    for (const Action &action : request.actions)
        actionList << action.key << action.label;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // Notify's arguments in order: app name, the id to replace (0 for a new one), icon, summary,
    // body, actions as key/label pairs, hints, and the expiry in milliseconds.
    call << QStringLiteral("Tolvan") << shown_ << QStringLiteral("tolvan") << request.summary << request.body
         << actionList << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("tolvan")}} << request.timeoutMs;
    answerDue_ = true;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
        const QDBusPendingReply<uint> reply = *done;
        done->deleteLater();
        answerDue_ = false;
        // On an error shown_ keeps its earlier id, so the next Notify still replaces that
        // notification.
        if (reply.isError())
            emit failed(reply.error().message());
        else
            shown_ = reply.value();
        if (next_) {
            const Request waiting = *next_;
            next_.reset();
            send(waiting);
        }
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString &key)
{
    // A shown_ of 0 means none is shown; the id check keeps a signal naming 0 from being taken as
    // ours.
    if (id != 0 && id == shown_)
        emit actionInvoked(key);
}

void DesktopNotifications::onClosed(uint id, uint)
{
    // Once closed, the next Notify goes out with 0 and gets a new id instead of replacing one that
    // is gone.
    if (id == shown_)
        shown_ = 0;
}

} // namespace tolvan
