/*
 * Lists the GUI application's screens as MonitorOutputs in device pixels, primary first. The
 * canvas layout and the plain size list are both derived from that list.
 */
#include "platform/monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace tolvan {

std::vector<MonitorOutput> monitorOutputs()
{
    std::vector<MonitorOutput> outputs;
    // Device pixels: the wallpaper is drawn pixel for pixel, whatever the interface scaling.
    const auto output = [](const QScreen *screen) {
        // For example, a screen with logical size 1920x1080 at (1920,0) and ratio 1.5 becomes
        // 2880x1620 at (2880,0); qRound keeps fractional positions whole.
        const qreal ratio = screen->devicePixelRatio();
        const QPoint origin = screen->geometry().topLeft();
        return MonitorOutput{screen->name(), screen->size() * ratio,
                             QPoint(qRound(origin.x() * ratio), qRound(origin.y() * ratio))};
    };
    // Without a GUI application there are no screens to ask, so the list stays empty.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return outputs;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        outputs.push_back(output(primary));
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            outputs.push_back(output(screen));
    }
    return outputs;
}

std::vector<QRect> canvasParts(const std::vector<MonitorOutput> &monitors)
{
    std::vector<QRect> parts;
    int left = 0;
    // For example, monitors 2560 and 1920 pixels wide get parts starting at x 0 and x 2560, both
    // at y 0.
    for (const MonitorOutput &monitor : monitors) {
        parts.emplace_back(QPoint(left, 0), monitor.size);
        left += monitor.size.width();
    }
    return parts;
}

std::vector<QSize> monitorSizes()
{
    std::vector<QSize> sizes;
    for (const MonitorOutput &output : monitorOutputs())
        sizes.push_back(output.size);
    return sizes;
}

} // namespace tolvan
