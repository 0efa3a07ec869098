/*
 * Sends the X errors of one display to a counter through a process-wide Xlib handler. The display,
 * the count and the replaced handler are file-level state, so only one trap can be active at a
 * time.
 */
#include "platform/x11/x11_error_trap.h"

#include <X11/Xlib.h>

namespace tolvan {
namespace {

Display *trappedDisplay = nullptr;
XErrorHandler previousHandler = nullptr;
int trappedErrors = 0;

int handleError(Display *display, XErrorEvent *event)
{
    if (display == trappedDisplay) {
        ++trappedErrors;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(Display *display)
    : display_(display)
{
    trappedDisplay = display;
    trappedErrors = 0;
    previousHandler = XSetErrorHandler(&handleError);
}

X11ErrorTrap::~X11ErrorTrap()
{
    // Syncing first makes errors of requests still in flight reach this handler before the
    // previous one is restored.
    XSync(display_, False);
    XSetErrorHandler(previousHandler);
    trappedDisplay = nullptr;
    previousHandler = nullptr;
}

bool X11ErrorTrap::syncAndCheck()
{
    XSync(display_, False);
    return trappedErrors == 0;
}

void X11ErrorTrap::clear()
{
    XSync(display_, False);
    trappedErrors = 0;
}

} // namespace tolvan
