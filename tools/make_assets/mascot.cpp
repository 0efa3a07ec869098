/*
 * Draws the mascot's dog face into any box on the caller's painter, using a 100 x 100 design grid
 * scaled to the box. Layers go back to front: ears, head, light blaze and muzzle, eyes, then nose.
 * In full mode, eye glints, mouth and tongue follow. The simple flag enlarges the eyes and nose
 * and leaves out the small details.
 */
#include "mascot.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace tolvan {

void drawDogHead(QPainter &painter, const QRectF &box, bool simple)
{
    // The outer save and restore keep the translation, scale, pen and brush from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // x and y scale separately, so a box that is not square stretches the face unevenly.
    painter.scale(box.width() / 100.0, box.height() / 100.0);
    painter.setPen(Qt::NoPen);

    const QColor ear(0x6b, 0x3e, 0x1f);
    const QColor fur(0xd9, 0x92, 0x4a);
    const QColor muzzle(0xf6, 0xe3, 0xc4);
    const QColor dark(0x24, 0x1a, 0x14);

    // Floppy ears behind the head.
    for (int side : {-1, 1}) {
        painter.save();
        // Each ear pivots 31 units either side of the centre and tilts 18 degrees, mirrored
        // between the sides; the inner save and restore undo that transform before the next ear.
        painter.translate(50 + side * 31, 44);
        painter.rotate(side * -18);
        painter.setBrush(ear);
        painter.drawEllipse(QPointF(0, 8), 14, 30);
        painter.restore();
    }

    // The gradient centre lies up and to the left of the head centre (50, 50), putting the lighter
    // fur at the top left.
    QRadialGradient head(42, 36, 46);
    head.setColorAt(0.0, fur.lighter(118));
    head.setColorAt(1.0, fur);
    painter.setBrush(head);
    painter.drawEllipse(QPointF(50, 50), 30, 34);

    // Light blaze and muzzle.
    painter.setBrush(muzzle);
    QPainterPath blaze;
    blaze.moveTo(46, 24);
    blaze.cubicTo(48, 40, 36, 58, 34, 70);
    blaze.lineTo(66, 70);
    blaze.cubicTo(64, 58, 52, 40, 54, 24);
    blaze.closeSubpath();
    painter.drawPath(blaze);
    // The muzzle ellipse is centred on the blaze's base at y = 70, so both read as one light
    // patch.
    painter.drawEllipse(QPointF(50, 70), 19, 15);

    // Eyes with a glint.
    painter.setBrush(dark);
    painter.drawEllipse(QPointF(38, 46), simple ? 5.5 : 4.8, simple ? 5.5 : 5.4);
    painter.drawEllipse(QPointF(62, 46), simple ? 5.5 : 4.8, simple ? 5.5 : 5.4);
    if (!simple) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(39.8, 44.2), 1.7, 1.7);
        painter.drawEllipse(QPointF(63.8, 44.2), 1.7, 1.7);
    }

    // Nose and mouth.
    painter.setBrush(dark);
    painter.drawEllipse(QPointF(50, 62), simple ? 9 : 8, simple ? 6.5 : 5.5);
    if (!simple) {
        // The mouth is stroked with a round-capped pen; the pen goes back to NoPen before the
        // tongue so the tongue has no outline.
        painter.setPen(QPen(dark, 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        QPainterPath mouth;
        mouth.moveTo(50, 66);
        mouth.lineTo(50, 73);
        mouth.moveTo(41, 73);
        mouth.quadTo(46, 79, 50, 73);
        mouth.quadTo(54, 79, 59, 73);
        painter.drawPath(mouth);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xe8, 0x5a, 0x6a));
        painter.drawEllipse(QPointF(50, 79.5), 4.2, 4);
    }
    // Pairs with the save at the top, handing the painter back in the caller's state.
    painter.restore();
}

} // namespace tolvan
