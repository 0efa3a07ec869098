/*
 * Paints the application icon into a transparent square image of the requested side, drawing on a
 * 64-unit grid that the painter scales to that size. A light rounded frame is filled first. A clip
 * to its inner rounded rectangle then keeps the sky, sun and two hill layers inside it. Clipping
 * is switched off before the frame outline is stroked on top.
 */
#include "app_icon.h"

#include "ui/polygon_path.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tolvan {

QImage paintAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // Frame: a rounded square with a light border.
    const QRectF frame(3, 3, 58, 58);
    QPainterPath outline;
    outline.addRoundedRect(frame, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf6, 0xfa));
    p.drawPath(outline);

    QPainterPath screen;
    screen.addRoundedRect(frame.adjusted(4, 4, -4, -4), 8, 8);
    p.setClipPath(screen);
    // The gradient runs from y = 7 to 57, exactly the inner rectangle (frame 3..61 inset by 4), so
    // the full colour range shows inside the clip.
    QLinearGradient sky(0, 7, 0, 57);
    sky.setColorAt(0.0, QColor(0x1f, 0x4f, 0xa8));
    sky.setColorAt(0.55, QColor(0xf0, 0x8a, 0x5a));
    sky.setColorAt(1.0, QColor(0xff, 0xd3, 0x80));
    p.fillRect(QRectF(0, 0, 64, 64), sky);

    QRadialGradient sun(QPointF(40, 30), 16);
    sun.setColorAt(0.0, QColor(0xff, 0xf4, 0xc8));
    sun.setColorAt(0.45, QColor(0xff, 0xd8, 0x5a));
    // Solid up to 0.45 of the 16-unit radius, then a drop to partial alpha and a fade to zero,
    // giving a soft halo instead of a hard disc edge.
    sun.setColorAt(0.5, QColor(0xff, 0xc0, 0x50, 120));
    sun.setColorAt(1.0, QColor(0xff, 0xc0, 0x50, 0));
    p.setBrush(sun);
    p.drawEllipse(QPointF(40, 30), 16, 16);

    QPainterPath far = polygonPath({{0, 64}, {0, 40}, {16, 26}, {28, 36}, {36, 31}, {64, 46}, {64, 64}});
    p.setBrush(QColor(0x5a, 0x3d, 0x7a));
    p.drawPath(far);

    QPainterPath near;
    near.moveTo(0, 64);
    near.lineTo(0, 48);
    near.quadTo(22, 38, 40, 46);
    near.quadTo(54, 52, 64, 44);
    near.lineTo(64, 64);
    near.closeSubpath();
    p.setBrush(QColor(0x22, 0x2a, 0x4a));
    p.drawPath(near);
    // Turned off before the border stroke so the outline, which lies on the frame's edge, is not
    // cut by the inner clip.
    p.setClipping(false);

    p.setPen(QPen(QColor(0x9a, 0xa6, 0xb8), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.end();
    return image;
}

} // namespace tolvan
