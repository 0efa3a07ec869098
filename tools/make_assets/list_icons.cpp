/*
 * Paints the 14 x 14 list pictures, one per ListIcon value. paintListIcon fills an opaque black
 * image, then hands the painter to one of three local helpers or to drawDogHead. The six state
 * balls differ only in colour and in whether a cross is drawn over them.
 */
#include "list_icons.h"

#include "mascot.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tolvan {

namespace {

void ball(QPainter &p, const QColor &colour, bool cross)
{
    // The gradient centre sits up and to the left of the ball's centre (7, 7), so the lightest
    // spot reads as a highlight; lighter(175) and darker(170) give the highlight and the shaded
    // rim.
    QRadialGradient fill(QPointF(5.2, 4.8), 7.5);
    fill.setColorAt(0.0, colour.lighter(175));
    fill.setColorAt(0.45, colour);
    fill.setColorAt(1.0, colour.darker(170));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(7, 7), 6.2, 6.2);
    if (cross) {
        // The yellow cross stays inside the 6.2 radius and is drawn after the fill, so it sits on
        // top.
        p.setPen(QPen(QColor(0xff, 0xe2, 0x2e), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(10, 10));
        p.drawLine(QPointF(4, 10), QPointF(10, 4));
    }
}

void person(QPainter &p)
{
    const QColor light(0x7c, 0xb8, 0xff);
    const QColor dark(0x2c, 0x6c, 0xc8);
    // One gradient spans the whole 14-pixel height, so head and body share a single top-to-bottom
    // shading.
    QLinearGradient fill(0, 0, 0, 14);
    fill.setColorAt(0.0, light);
    fill.setColorAt(1.0, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(7, 4.2), 2.9, 2.9);
    QPainterPath body;
    body.moveTo(1.5, 13.5);
    body.cubicTo(1.5, 8.2, 12.5, 8.2, 12.5, 13.5);
    // closeSubpath joins the curve's ends with a straight base along y = 13.5, forming the
    // shoulders.
    body.closeSubpath();
    p.drawPath(body);
}

void linkedFolder(QPainter &p)
{
    QLinearGradient fill(0, 2, 0, 13);
    fill.setColorAt(0.0, QColor(0xff, 0xd8, 0x6a));
    fill.setColorAt(1.0, QColor(0xe0, 0xa0, 0x2a));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x8a, 0x1e));
    // The tab is drawn first in the darker colour; the body then covers all but its top strip.
    p.drawRoundedRect(QRectF(0.8, 2.2, 5.5, 3), 1, 1);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.8, 3.6, 12.4, 8.8), 1.2, 1.2);
    // Link arrow: bent up and to the right, like a shortcut.
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xc0), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shaft;
    shaft.moveTo(4.2, 11.0);
    shaft.quadTo(4.4, 7.2, 8.6, 7.0);
    p.drawPath(shaft);
    // The triangle's base at x = 8 covers the shaft's end at 8.6, so the stroke and the point join
    // without a gap.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0xc0));
    QPainterPath head;
    head.moveTo(11.2, 7.0);
    head.lineTo(8.0, 4.6);
    head.lineTo(8.0, 9.4);
    head.closeSubpath();
    p.drawPath(head);
}

} // namespace

QImage paintListIcon(ListIcon icon)
{
    // RGB32 has no alpha, so anti-aliased edges blend into the black fill rather than into
    // transparency.
    QImage image(14, 14, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor brightGreen(0x2e, 0xe0, 0x3c);
    const QColor brightRed(0xf0, 0x2e, 0x26);
    const QColor darkGreen(0x17, 0x70, 0x1f);
    const QColor darkRed(0x86, 0x18, 0x14);
    // Every ListIcon enumerator has its own case here.
    switch (icon) {
    case ListIcon::State1: ball(painter, brightGreen, false); break;
    case ListIcon::State0: ball(painter, brightRed, false); break;
    case ListIcon::State3: ball(painter, darkGreen, false); break;
    case ListIcon::State2: ball(painter, darkRed, false); break;
    case ListIcon::State5: ball(painter, brightGreen, true); break;
    case ListIcon::State4: ball(painter, darkRed, true); break;
    // Simple mode drops the glints and mouth, which would not read at 14 pixels.
    case ListIcon::Package: drawDogHead(painter, QRectF(0, 0, 14, 14), true); break;
    case ListIcon::DragDrop: person(painter); break;
    case ListIcon::LinkedFolder: linkedFolder(painter); break;
    }
    painter.end();
    return image;
}

} // namespace tolvan
