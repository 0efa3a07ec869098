#pragma once

#include <QObject>

namespace tolvan {

// The global hot key Ctrl+Shift+A, whichever way this session offers it: the X11 grab or the
// desktop portal of a Wayland session. makeGlobalHotKey() picks the one that fits.
class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Why the key could not be had.
    enum class Failure {
        None,
        Taken,       // another program holds it (the X11 grab was refused)
        Refused,     // the desktop or the user turned it down, or left it unbound
        Unavailable, // this session has no way to give a global key (no GlobalShortcuts portal)
    };

    // Asks for the key. The X11 grab answers at once; a portal answers later, after the desktop
    // may have asked the user. A refusal arrives as registrationFailed(), at most once; where the
    // session has no global hot key at all, nothing is reported.
    virtual void start() = 0;
    // Gives the key back; nothing happens when it is not held.
    virtual void unregisterKey() = 0;
    virtual bool isRegistered() const = 0;
    // Set before registrationFailed() is sent.
    Failure failure() const { return failure_; }

signals:
    void hotKeyPressed();
    void registrationFailed();
    // The key is held (at once on X11; on a portal once the desktop has bound it).
    void registered();

protected:
    void reportFailure(Failure failure)
    {
        failure_ = failure;
        emit registrationFailed();
    }

private:
    Failure failure_ = Failure::None;
};

// The portal on Wayland, the X11 grab elsewhere. TOLVAN_HOT_KEY=portal picks the portal on any
// platform; the tests use it to reach the portal without a Wayland session.
// portalDescription: what a portal's desktop shows for the key, in the user's language.
GlobalHotKey *makeGlobalHotKey(QObject *parent, const QString &portalDescription = {});

} // namespace tolvan
