#include "platform/monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace tolvan {

std::vector<QSize> monitorSizes()
{
    std::vector<QSize> sizes;
    // Device pixels: the wallpaper is drawn pixel for pixel, whatever the interface scaling.
    const auto devicePixels = [](const QScreen *screen) { return screen->size() * screen->devicePixelRatio(); };
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return sizes;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        sizes.push_back(devicePixels(primary));
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            sizes.push_back(devicePixels(screen));
    }
    return sizes;
}

} // namespace tolvan
