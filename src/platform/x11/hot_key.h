#pragma once

#include "platform/global_hot_key.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

namespace tolvan {

// The global hot key Ctrl+Shift+A on X11: a passive grab of the key on the root window,
// made also with CapsLock and NumLock on, so that the lock keys do not swallow it. Only one
// client of an X server can hold the grab; when another holds it, registration fails.
// A press arrives as hotKeyPressed(), from the event loop.
class HotKey : public GlobalHotKey, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit HotKey(QObject *parent = nullptr);
    // Releases the key if it is still held.
    ~HotKey() override;
    HotKey(const HotKey &) = delete;
    HotKey &operator=(const HotKey &) = delete;

    // Grabs the key; a grab refused on X11 is reported as registrationFailed(). Without X11
    // there is no hot key and nothing to report.
    void start() override;
    // Grabs the key. False when another client holds it (then nothing stays grabbed) or
    // when the program does not run on X11.
    bool registerKey();
    // Releases the key; nothing happens when it is not held.
    void unregisterKey() override;
    bool isRegistered() const override { return !grabs_.empty(); }

    // Whether this session can have a global hot key at all: only on the X11 platform.
    static bool canGrabHotKey();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        std::uint32_t root;
        std::uint16_t modifiers;
    };

    void releaseGrabs();

    std::vector<Grab> grabs_;
    std::uint8_t keycode_ = 0;
    std::uint16_t lockMask_ = 0; // CapsLock and NumLock bits, ignored when a press arrives
};

} // namespace tolvan
