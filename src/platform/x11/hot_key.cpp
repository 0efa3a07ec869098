/*
 * Grabs Ctrl+Shift+A on every root window of the X display, once for each combination of CapsLock
 * and NumLock, and watches native xcb events for presses of it. registerKey() sends all the grabs
 * and keeps the granted ones in grabs_. If any grab is refused, it releases the granted ones
 * again. A non-empty grabs_ means registered, with the event filter installed. nativeEventFilter()
 * removes the lock bits before comparing, and unregisterKey() removes the filter and ungrabs.
 */
#include "platform/x11/hot_key.h"

#include "platform/x11/hot_key_keymap.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tolvan {

namespace {

constexpr std::uint16_t HotKeyModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
// Keyboard modifier bits of an event's state (the rest are mouse buttons).
constexpr std::uint16_t KeyboardModifierBits = 0xff;

xcb_connection_t *x11Connection()
{
    // Outside the xcb platform there is no connection, so canGrabHotKey() is false and
    // registerKey() fails.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

HotKey::HotKey(QObject *parent)
    : GlobalHotKey(parent)
{
}

HotKey::~HotKey()
{
    unregisterKey();
}

bool HotKey::canGrabHotKey()
{
    return x11Connection() != nullptr;
}

void HotKey::start()
{
    // Without X11, registerKey() fails and canGrabHotKey() is false, so nothing is reported; only
    // a grab refused on X11 becomes Taken.
    if (registerKey())
        emit registered();
    else if (canGrabHotKey())
        reportFailure(Failure::Taken);
}

bool HotKey::registerKey()
{
    if (isRegistered())
        return true;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const std::optional<std::uint8_t> keycode = keycodeOfKeySym(connection, KeySymLetterA);
    if (!keycode)
        return false;
    const std::uint16_t numLock = modifierMaskOfKeySym(connection, KeySymNumLock);
    // A passive grab matches only its exact modifier set, so each lock state needs a grab of its
    // own. For example, NumLock on 0x10 gives the variants 0, 0x02, 0x10 and 0x12.
    std::vector<std::uint16_t> variants = {0, XCB_MOD_MASK_LOCK};
    // When NumLock has no modifier, or shares CapsLock's bit, no extra variants are added, so no
    // combination is grabbed twice.
    if (numLock != 0 && numLock != XCB_MOD_MASK_LOCK) {
        variants.push_back(numLock);
        variants.push_back(static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK));
    }

    // Send every grab first, then collect the answers: one round trip in all.
    struct Request {
        Grab grab;
        xcb_void_cookie_t cookie;
    };
    std::vector<Request> requests;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen)) {
        for (const std::uint16_t variant : variants) {
            const Grab grab{screen.data->root, static_cast<std::uint16_t>(HotKeyModifiers | variant)};
            requests.push_back({grab, xcb_grab_key_checked(connection, 1, grab.root, grab.modifiers, *keycode,
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    }
    bool refused = false;
    for (const Request &request : requests) {
        if (xcb_generic_error_t *error = xcb_request_check(connection, request.cookie)) {
            // BadAccess (10): another client holds this combination; any other error is a
            // failure too.
            refused = true;
            std::free(error);
        } else {
            grabs_.push_back(request.grab);
        }
    }
    // keycode_ is set before the failure check because releaseGrabs() ungrabs with it.
    keycode_ = *keycode;
    lockMask_ = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock);
    // All or nothing: a single refused combination releases the granted ones too.
    if (refused || grabs_.empty()) {
        releaseGrabs();
        return false;
    }
    qGuiApp->installNativeEventFilter(this);
    return true;
}

void HotKey::unregisterKey()
{
    if (!isRegistered())
        return;
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    releaseGrabs();
}

void HotKey::releaseGrabs()
{
    xcb_connection_t *connection = x11Connection();
    if (connection) {
        for (const Grab &grab : grabs_)
            xcb_ungrab_key(connection, keycode_, grab.root, grab.modifiers);
        xcb_flush(connection);
    }
    grabs_.clear();
}

bool HotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !isRegistered())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client with SendEvent; masking it lets those count
    // as presses as well.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    // For example, state 0x115 (Ctrl, Shift, NumLock and a mouse button) with lockMask_ 0x12
    // leaves 0x05, which equals HotKeyModifiers.
    const std::uint16_t modifiers = press->state & KeyboardModifierBits & static_cast<std::uint16_t>(~lockMask_);
    if (press->detail != keycode_ || modifiers != HotKeyModifiers)
        return false;
    // Handled from the event loop, after the native event has been dealt with.
    QMetaObject::invokeMethod(this, &HotKey::hotKeyPressed, Qt::QueuedConnection);
    // Returning true consumes the event, so Qt does not handle it further.
    return true;
}

} // namespace tolvan
