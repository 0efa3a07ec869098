/*
 * Tells whether an XEmbed tray manager runs by asking the X server, over Qt's own XCB connection,
 * which window owns the tray selection of the default screen. Off the xcb platform, or when any
 * request fails, the answer is false.
 */
#include "platform/x11/x11_tray_selection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tolvan {

bool xembedTrayPresent()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!connection || !display)
        return false;
    // On screen 0 the name is "_NET_SYSTEM_TRAY_S0".
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    // The zero for only_if_exists has the server create the atom when it is missing, so a reply
    // still comes when no tray has ever run.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool present = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return present;
}

} // namespace tolvan
