/*
 * Obtains a global hot key from the desktop portal's GlobalShortcuts interface through a chain of
 * asynchronous steps tracked in step_. start() asks for a session, and sessionCreated() then binds
 * the shortcut. shortcutsBound(), shortcutsChanged() or activated() finish the chain at Bound,
 * which sets registered_ and emits registered(). Each portal request is answered by a Response
 * signal on a request object; request() subscribes there before calling, and requestPath_ and
 * responseSlot_ hold the one subscription open at a time. Every error goes through fail(), which
 * closes the session, leaves step_ at Failed and reports once.
 */
#include "platform/wayland/portal_hot_key.h"

#include "platform/wayland/portal_shortcut.h"
#include "texts/language_keys.h"
#include "texts/text_codec.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <cstdio>

namespace tolvan {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The path the portal gives a request made with this token: the caller's unique bus name
// without its colon, dots as underscores. Listening there before the call means no answer is
// missed, however fast the portal is.
QString expectedRequestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService();
    // For example, the unique name ":1.42" with the token "tolvan_session_1" gives
    // ".../request/1_42/tolvan_session_1".
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// The portal sends the session handle as a string; some versions as an object path.
QString sessionHandle(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

QString uniqueToken(const char *what)
{
    // The counter is shared by every instance, so no two requests of this process reuse a token:
    // "tolvan_session_1", then "tolvan_hot_key_2".
    static int counter = 0;
    return QStringLiteral("tolvan_%1_%2").arg(QLatin1String(what)).arg(++counter);
}

} // namespace

PortalHotKey::PortalHotKey(QObject *parent, QString description)
    : GlobalHotKey(parent)
    , description_(description.isEmpty() ? displayText(languageKey(Text::Bureaublad_SneltoetsOmschrijving).dutch)
                                         : std::move(description))
{
    // Registered before any call so that QtDBus can send and read the shortcut lists.
    registerPortalShortcutType();
}

PortalHotKey::~PortalHotKey()
{
    unregisterKey();
}

void PortalHotKey::start()
{
    // Runs only from Idle: a key that is starting or bound is not restarted, and after a failure
    // start() does nothing.
    if (step_ != Step::Idle)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fail(QStringLiteral("no session bus"), Failure::Unavailable);
        return;
    }
    step_ = Step::CreatingSession;
    const QString token = uniqueToken("session");
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), uniqueToken("hot_key")}};
    request(QStringLiteral("CreateSession"), {options}, token, SLOT(sessionCreated(uint, QVariantMap)));
}

void PortalHotKey::request(const QString &method, const QVariantList &arguments, const QString &token,
                           const char *slot)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Subscribing before the call is sent means a Response that arrives before the method reply
    // still reaches the slot.
    listenForResponse(expectedRequestPath(bus, token), slot);
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, method);
    call.setArguments(arguments);
    // The watcher is parented to this object and deleted after its reply has been handled.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, slot](QDBusPendingCallWatcher *done) {
        requestSent(done, slot);
        done->deleteLater();
    });
}

void PortalHotKey::requestSent(QDBusPendingCallWatcher *call, const char *slot)
{
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        // No portal on the bus, a portal without GlobalShortcuts, or one that turned the call down.
        const QDBusError::ErrorType type = reply.error().type();
        // Errors that mean the portal or the interface is not there map to Unavailable; every
        // other error counts as a refusal.
        const bool missing = type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface
                             || type == QDBusError::UnknownMethod || type == QDBusError::UnknownObject
                             || type == QDBusError::NoReply || type == QDBusError::Disconnected;
        fail(reply.error().message(), missing ? Failure::Unavailable : Failure::Refused);
        return;
    }
    // Older portals answer on a path of their own choosing; follow it if the answer has not come yet.
    const QString path = reply.value().path();
    // responseSlot_ still equals slot only while this request's Response has not arrived, since
    // its handler clears it through stopListening(); only then does the subscription move to the
    // returned path.
    if (responseSlot_ == slot && path != requestPath_)
        listenForResponse(path, slot);
}

void PortalHotKey::listenForResponse(const QString &path, const char *slot)
{
    // Drops any earlier subscription, so at most one Response is awaited at a time.
    stopListening();
    requestPath_ = path;
    responseSlot_ = slot;
    QDBusConnection::sessionBus().connect(PortalService, path, RequestInterface, QStringLiteral("Response"), this,
                                          slot);
}

void PortalHotKey::stopListening()
{
    if (responseSlot_)
        QDBusConnection::sessionBus().disconnect(PortalService, requestPath_, RequestInterface,
                                                 QStringLiteral("Response"), this, responseSlot_);
    requestPath_.clear();
    responseSlot_ = nullptr;
}

void PortalHotKey::sessionCreated(uint response, const QVariantMap &results)
{
    // Ignores a late or repeated Response, for example one that arrives after fail() or
    // unregisterKey().
    if (step_ != Step::CreatingSession)
        return;
    stopListening();
    session_ = sessionHandle(results.value(QStringLiteral("session_handle")));
    // Response code 0 means success; any other code, or a missing session handle, counts as a
    // refusal.
    if (response != 0 || session_.isEmpty()) {
        fail(QStringLiteral("the portal made no session (response %1)").arg(response), Failure::Refused);
        return;
    }
    bindShortcut();
}

void PortalHotKey::bindShortcut()
{
    step_ = Step::Binding;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // All three signals are subscribed before BindShortcuts is sent. An Activated or
    // ShortcutsChanged that follows the user's choice in a desktop dialog is therefore not missed.
    bus.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                SLOT(shortcutsChanged(QDBusMessage)));
    bus.connect(PortalService, session_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"),
                this, SLOT(sessionClosed()));
    const PortalShortcut shortcut{QString::fromLatin1(ShortcutId),
                                  {{QStringLiteral("description"), description_},
                                   {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+SHIFT+a")}}};
    const QString token = uniqueToken("bind");
    const QVariantMap options{{QStringLiteral("handle_token"), token}};
    // The arguments are the session path, a list holding the one shortcut, an empty parent-window
    // string, and the options carrying handle_token.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(QList<PortalShortcut>{shortcut}),
             QString(), options},
            token, SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalHotKey::shortcutsBound(uint response, const QVariantMap &results)
{
    if (step_ != Step::Binding)
        return;
    stopListening();
    if (response != 0) {
        fail(QStringLiteral("the shortcut was refused (response %1)").arg(response), Failure::Refused);
        return;
    }
    // The answer lists the shortcuts that are bound. Without ours, the desktop may still be
    // asking the user in a dialog of its own: the binding comes with ShortcutsChanged.
    const auto listed = results.find(QStringLiteral("shortcuts"));
    // An answer without a "shortcuts" entry is taken as bound. One whose list lacks our id waits
    // in AwaitingUser, with the signal subscriptions from bindShortcut() still in place.
    if (listed != results.end() && !containsShortcut(*listed, QString::fromLatin1(ShortcutId))) {
        step_ = Step::AwaitingUser;
        return;
    }
    bound();
}

void PortalHotKey::bound()
{
    step_ = Step::Bound;
    // registered_ is what isRegistered() reports and what lets activated() emit hotKeyPressed().
    registered_ = true;
    emit registered();
}

void PortalHotKey::shortcutsChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // Only accepted while binding or awaiting the user, and only for this session: argument 0 is
    // the session path and argument 1 the list of bound shortcuts.
    if ((step_ != Step::AwaitingUser && step_ != Step::Binding) || arguments.size() < 2
        || qdbus_cast<QDBusObjectPath>(arguments.at(0)).path() != session_)
        return;
    if (containsShortcut(arguments.at(1), QString::fromLatin1(ShortcutId))) {
        stopListening(); // the answer to BindShortcuts, if still to come, has nothing to add
        bound();
    }
}

void PortalHotKey::sessionClosed()
{
    // A session that closes after Bound is not treated as a failure here.
    if (step_ == Step::AwaitingUser || step_ == Step::Binding) {
        fail(QStringLiteral("the session ended before the shortcut was bound"), Failure::Refused);
    }
}

void PortalHotKey::activated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong,
                             const QVariantMap &)
{
    // Other sessions, and other shortcuts of this session, are ignored.
    if (session.path() != session_ || shortcutId != QLatin1String(ShortcutId))
        return;
    // An activation proves the binding, also when ShortcutsChanged has not been seen.
    if (step_ == Step::AwaitingUser)
        bound();
    if (registered_)
        emit hotKeyPressed();
}

void PortalHotKey::unregisterKey()
{
    // Runs even when no session exists yet, so a pending CreateSession Response is no longer
    // awaited.
    stopListening();
    if (session_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                   SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus.disconnect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                   SLOT(shortcutsChanged(QDBusMessage)));
    bus.disconnect(PortalService, session_, QStringLiteral("org.freedesktop.portal.Session"),
                   QStringLiteral("Closed"), this, SLOT(sessionClosed()));
    // Closing the session releases the shortcut; the answer is not needed.
    bus.call(QDBusMessage::createMethodCall(PortalService, session_, QStringLiteral("org.freedesktop.portal.Session"),
                                            QStringLiteral("Close")),
             QDBus::NoBlock);
    session_.clear();
    registered_ = false;
    // After a failure step_ stays Failed, so start() remains refused; otherwise the key returns to
    // Idle and can be started again.
    if (step_ != Step::Failed)
        step_ = Step::Idle;
}

void PortalHotKey::fail(const QString &reason, Failure failure)
{
    // A second failure during the same run is neither logged nor reported again.
    if (step_ == Step::Failed)
        return;
    // unregisterKey() sets step_ to Idle on the way, which is why Failed is assigned after it.
    unregisterKey();
    step_ = Step::Failed;
    std::fprintf(stderr, "Tolvan: no global hot key through the desktop portal: %s\n", qPrintable(reason));
    reportFailure(failure);
}

} // namespace tolvan
