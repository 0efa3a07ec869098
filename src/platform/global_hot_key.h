#pragma once

#include <QObject>

namespace tolvan {

// The global hot key Ctrl+Shift+A, whichever way this session offers it: the X11 grab or the
// desktop portal of a Wayland session. makeGlobalHotKey() picks the one that fits.
class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks for the key. The X11 grab answers at once; a portal answers later, after the desktop
    // may have asked the user. A refusal arrives as registrationFailed(), at most once; where the
    // session has no global hot key at all, nothing is reported.
    virtual void start() = 0;
    // Gives the key back; nothing happens when it is not held.
    virtual void unregisterKey() = 0;
    virtual bool isRegistered() const = 0;

signals:
    void hotKeyPressed();
    void registrationFailed();
};

// The portal on Wayland, the X11 grab elsewhere. TOLVAN_HOT_KEY=portal picks the portal on any
// platform; the tests use it to reach the portal without a Wayland session.
GlobalHotKey *makeGlobalHotKey(QObject *parent);

} // namespace tolvan
