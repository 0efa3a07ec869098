#pragma once

// Xlib's own declaration, so that this header does not bring Xlib's macros along.
typedef struct _XDisplay Display;

namespace tolvan {

// Collects the X protocol errors of one Xlib connection while it lives, instead of letting
// Xlib's default handler end the process. Errors of other connections go to the handler that
// was installed before. Use on one thread at a time; traps do not nest.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display *display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap &) = delete;
    X11ErrorTrap &operator=(const X11ErrorTrap &) = delete;

    // Waits for the server to process every request sent so far, then tells whether any of
    // them failed since the last clear().
    bool syncAndCheck();
    void clear();

private:
    Display *display_;
};

} // namespace tolvan
