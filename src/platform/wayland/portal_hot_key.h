#pragma once

#include "platform/global_hot_key.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

class QDBusPendingCallWatcher;

namespace tolvan {

// The global hot key in a Wayland session, through the desktop portal's GlobalShortcuts
// interface on the session bus: a session is made, one shortcut is bound with Ctrl+Shift+A as
// the preferred trigger (the desktop may ask the user to confirm or choose another), and the
// portal's Activated signal becomes hotKeyPressed(). Everything is asynchronous: start() only
// sends the first request. A portal that is missing or lacks the interface (Unavailable), or
// refuses (a Response code other than 0: Refused) gives registrationFailed(), once.
//
// Some desktops (KDE Plasma 5.27) answer BindShortcuts at once without the shortcut and open a
// dialog of their own where the user assigns the key; the binding then arrives through the
// session's ShortcutsChanged signal. The session therefore stays open after such an answer, and
// a later ShortcutsChanged (or an Activated) that names the shortcut makes the key work. Only a
// session that the portal closes before the key was bound counts as a refusal.
class PortalHotKey : public GlobalHotKey {
    Q_OBJECT
public:
    static constexpr const char *ShortcutId = "change-wallpaper";

    // description: what the desktop shows for the shortcut, in the user's language; empty: the
    // Dutch one.
    explicit PortalHotKey(QObject *parent = nullptr, QString description = {});
    // Closes the portal session if one is open.
    ~PortalHotKey() override;
    PortalHotKey(const PortalHotKey &) = delete;
    PortalHotKey &operator=(const PortalHotKey &) = delete;

    void start() override;
    void unregisterKey() override;
    bool isRegistered() const override { return registered_; }

private slots:
    void sessionCreated(uint response, const QVariantMap &results);
    void shortcutsBound(uint response, const QVariantMap &results);
    void activated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp,
                   const QVariantMap &options);
    void shortcutsChanged(const QDBusMessage &message);
    void sessionClosed();

private:
    enum class Step { Idle, CreatingSession, Binding, AwaitingUser, Bound, Failed };

    // Sends a portal request whose answer comes as a Response signal to the given slot.
    void request(const QString &method, const QVariantList &arguments, const QString &token, const char *slot);
    void listenForResponse(const QString &path, const char *slot);
    void stopListening();
    void requestSent(QDBusPendingCallWatcher *call, const char *slot);
    void bindShortcut();
    void bound();
    void fail(const QString &reason, Failure failure);

    Step step_ = Step::Idle;
    bool registered_ = false;
    QString requestPath_; // the request whose Response is awaited
    const char *responseSlot_ = nullptr;
    QString session_;
    QString description_;
};

} // namespace tolvan
