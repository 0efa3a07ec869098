/*
 * Picks the portal hot key in a Wayland session or when TOLVAN_HOT_KEY is portal, and the X11 grab
 * otherwise, created with parent as its QObject parent.
 */
#include "platform/global_hot_key.h"

#include "platform/x11/hot_key.h"
#include "platform/wayland/portal_hot_key.h"

#include <QGuiApplication>

namespace tolvan {

GlobalHotKey *makeGlobalHotKey(QObject *parent, const QString &portalDescription)
{
    if (qEnvironmentVariable("TOLVAN_HOT_KEY") == QLatin1String("portal")
        || QGuiApplication::platformName() == QLatin1String("wayland"))
        return new PortalHotKey(parent, portalDescription);
    return new HotKey(parent);
}

} // namespace tolvan
