/*
 * Cuts the composed canvas into per-monitor pictures, or reassembles those parts into one picture
 * of the real monitor layout; screenLayoutPicture() calls monitorPart() for each monitor and draws
 * the result at the monitor's position relative to the bounds' top-left corner.
 */
#include "platform/desktop/monitor_pictures.h"

#include "platform/screen_layout.h"

#include <QPainter>

namespace tolvan {

QImage monitorPart(const QImage &canvas, const QRect &part)
{
    if (canvas.isNull() || part.isEmpty())
        return {};
    // A part wholly inside the canvas is a plain copy; otherwise canvas tiles are drawn until they
    // cover the part.
    if (canvas.rect().contains(part))
        return canvas.copy(part);
    QImage picture(part.size(), canvas.format());
    QPainter painter(&picture);
    const int width = canvas.width();
    const int height = canvas.height();
    // The canvas tile that holds the part's top-left corner, and from there to its end.
    const int firstX = part.x() - ((part.x() % width) + width) % width;
    const int firstY = part.y() - ((part.y() % height) + height) % height;
    for (int y = firstY; y < part.bottom() + 1; y += height) {
        for (int x = firstX; x < part.right() + 1; x += width)
            painter.drawImage(x - part.x(), y - part.y(), canvas);
    }
    return picture;
}

QImage screenLayoutPicture(const QImage &canvas, const std::vector<MonitorOutput> &monitors,
                           const QColor &background)
{
    const QRect bounds = monitorsBounds(monitors);
    if (canvas.isNull() || bounds.isEmpty())
        return {};
    QImage picture(bounds.size(), canvas.format());
    picture.fill(background);
    QPainter painter(&picture);
    const std::vector<QRect> parts = canvasParts(monitors);
    // parts[i] belongs to monitors[i], so canvasParts() must give one part per monitor in the same
    // order.
    for (std::size_t i = 0; i < monitors.size(); ++i)
        painter.drawImage(monitors[i].position - bounds.topLeft(), monitorPart(canvas, parts[i]));
    return picture;
}

} // namespace tolvan
