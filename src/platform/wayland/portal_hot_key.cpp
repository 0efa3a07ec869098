#include "platform/wayland/portal_hot_key.h"

#include "platform/wayland/portal_shortcut.h"

#include <QDBusConnection>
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
    static int counter = 0;
    return QStringLiteral("tolvan_%1_%2").arg(QLatin1String(what)).arg(++counter);
}

} // namespace

PortalHotKey::PortalHotKey(QObject *parent)
    : GlobalHotKey(parent)
{
    registerPortalShortcutType();
}

PortalHotKey::~PortalHotKey()
{
    unregisterKey();
}

void PortalHotKey::start()
{
    if (step_ != Step::Idle)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fail(QStringLiteral("no session bus"));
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
    listenForResponse(expectedRequestPath(bus, token), slot);
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, method);
    call.setArguments(arguments);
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
        fail(reply.error().message());
        return;
    }
    // Older portals answer on a path of their own choosing; follow it if the answer has not come yet.
    const QString path = reply.value().path();
    if (responseSlot_ == slot && path != requestPath_)
        listenForResponse(path, slot);
}

void PortalHotKey::listenForResponse(const QString &path, const char *slot)
{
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
    if (step_ != Step::CreatingSession)
        return;
    stopListening();
    session_ = sessionHandle(results.value(QStringLiteral("session_handle")));
    if (response != 0 || session_.isEmpty()) {
        fail(QStringLiteral("the portal made no session (response %1)").arg(response));
        return;
    }
    bindShortcut();
}

void PortalHotKey::bindShortcut()
{
    step_ = Step::Binding;
    QDBusConnection::sessionBus().connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"),
                                          this, SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    const PortalShortcut shortcut{QString::fromLatin1(ShortcutId),
                                  {{QStringLiteral("description"), QStringLiteral("Tolvan: volgende achtergrond")},
                                   {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+SHIFT+a")}}};
    const QString token = uniqueToken("bind");
    const QVariantMap options{{QStringLiteral("handle_token"), token}};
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
        fail(QStringLiteral("the shortcut was refused (response %1)").arg(response));
        return;
    }
    // The answer lists the shortcuts that are bound; one the user struck off is not there.
    const auto bound = results.find(QStringLiteral("shortcuts"));
    if (bound != results.end() && !containsShortcut(*bound, QString::fromLatin1(ShortcutId))) {
        fail(QStringLiteral("the shortcut was left unbound"));
        return;
    }
    step_ = Step::Bound;
    registered_ = true;
}

void PortalHotKey::activated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong,
                             const QVariantMap &)
{
    if (registered_ && session.path() == session_ && shortcutId == QLatin1String(ShortcutId))
        emit hotKeyPressed();
}

void PortalHotKey::unregisterKey()
{
    stopListening();
    if (session_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                   SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // Closing the session releases the shortcut; the answer is not needed.
    bus.call(QDBusMessage::createMethodCall(PortalService, session_, QStringLiteral("org.freedesktop.portal.Session"),
                                            QStringLiteral("Close")),
             QDBus::NoBlock);
    session_.clear();
    registered_ = false;
    if (step_ != Step::Failed)
        step_ = Step::Idle;
}

void PortalHotKey::fail(const QString &reason)
{
    if (step_ == Step::Failed)
        return;
    unregisterKey();
    step_ = Step::Failed;
    std::fprintf(stderr, "Tolvan: no global hot key through the desktop portal: %s\n", qPrintable(reason));
    emit registrationFailed();
}

} // namespace tolvan
