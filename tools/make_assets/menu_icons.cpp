/*
 * Paints the nine 16 x 16 tray-menu pictures onto transparent, antialiased ARGB images.
 * paintMenuIcon creates the image and painter, then picks one drawing helper by index. Each helper
 * draws in fixed pixel coordinates of the 16-pixel square, with (8, 8) as its centre. The helpers
 * share three colours, and albums and change both reuse photo at different sizes. Every index
 * outside 0..7, including 8 and negative numbers, falls to the calendar.
 */
#include "menu_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tolvan {

namespace {

constexpr double kPi = 3.14159265358979;

const QColor kBlue(0x1f, 0x6f, 0xd1);
const QColor kBlueDark(0x15, 0x4f, 0x98);
const QColor kOutline(0x3a, 0x40, 0x4a);

// Draws a tiny landscape snapshot filling frame: a white outlined card, then, inset, a sky
// gradient, a sun 2.5 pixels in from the inset's top-right corner, and a green hill. It leaves the
// pen off and the brush green, so callers must set both again before drawing anything else.
void photo(QPainter &p, const QRectF &frame)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(frame);
    // The 1-pixel pen is centred on the frame edge, so half a pixel of it falls inside; a 1.5
    // inset therefore leaves exactly one pixel of white border around the picture.
    const QRectF inner = frame.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(Qt::NoPen);
    QLinearGradient sky(inner.topLeft(), inner.bottomLeft());
    sky.setColorAt(0.0, QColor(0x5a, 0xa8, 0xf0));
    sky.setColorAt(1.0, QColor(0xbf, 0xe3, 0xff));
    p.setBrush(sky);
    p.drawRect(inner);
    p.setBrush(QColor(0xff, 0xc8, 0x2e));
    p.drawEllipse(QPointF(inner.right() - 2.5, inner.top() + 2.5), 1.6, 1.6);
    QPainterPath hill;
    hill.moveTo(inner.left(), inner.bottom());
    hill.lineTo(inner.left(), inner.bottom() - 2.5);
    // The control point sits near the top, 40 percent across, so the hill bulges up left of centre
    // and ends 2 pixels above the bottom at the right.
    hill.quadTo(inner.left() + inner.width() * 0.4, inner.top() + 1.5, inner.right(), inner.bottom() - 2.0);
    hill.lineTo(inner.right(), inner.bottom());
    hill.closeSubpath();
    p.setBrush(QColor(0x3f, 0xa3, 0x4d));
    p.drawPath(hill);
}

// A grey back card, tilted 12 degrees, sits behind an upright photo, which gives the look of a
// stack.
void albums(QPainter &p)
{
    p.save();
    // The back card's rectangle is roughly centred on the origin, so translating to (8, 8) before
    // rotating turns it about the icon centre; save/restore keeps the tilt off the photo drawn
    // afterwards.
    p.translate(8, 8);
    p.rotate(-12);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(0xe8, 0xec, 0xf2));
    p.drawRect(QRectF(-6.5, -6.0, 12, 10));
    p.restore();
    photo(p, QRectF(3.5, 5.5, 12, 9.5));
}

void gear(QPainter &p)
{
    QPainterPath outline;
    const int teeth = 8;
    // Traces 32 points, 11.25 degrees apart, starting straight up at -90 degrees. For example, i =
    // 0 gives radius 7.4 and the point (8, 0.6).
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = 2 * kPi * i / (teeth * 4) - kPi / 2;
        // Points with i % 4 of 0 or 1 are tooth tops and 2 or 3 are gaps, so each of the 8 teeth
        // spans two outer points.
        const double radius = (i % 4 == 0 || i % 4 == 1) ? 7.4 : 5.4;
        const QPointF point(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        if (i == 0)
            outline.moveTo(point);
        else
            outline.lineTo(point);
    }
    outline.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(8, 8), 2.4, 2.4);
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0.0, QColor(0x8d, 0x9a, 0xab));
    fill.setColorAt(1.0, QColor(0x4f, 0x5c, 0x6e));
    p.setPen(QPen(QColor(0x38, 0x42, 0x50), 0.8));
    p.setBrush(fill);
    // Subtracting the hole leaves the axle transparent instead of painted over.
    p.drawPath(outline.subtracted(hole));
}

void power(QPainter &p)
{
    const QColor red(0xd9, 0x3b, 0x26);
    p.setPen(QPen(red, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, counted counter-clockwise from 3 o'clock. Starting at
    // 122 and sweeping 296 degrees ends at 58, which leaves a 64-degree gap centred on the top for
    // the stem drawn next.
    p.drawArc(QRectF(2.5, 3.0, 11, 11), 122 * 16, 296 * 16);
    p.drawLine(QPointF(8, 1.8), QPointF(8, 8));
}

void globe(QPainter &p)
{
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0.0, QColor(0x4f, 0xa3, 0xf0));
    fill.setColorAt(1.0, kBlueDark);
    p.setPen(QPen(kBlueDark, 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(255, 255, 255, 190), 0.9));
    p.setBrush(Qt::NoBrush);
    // The narrow ellipse and the lines that follow form the meridian, the central meridian, the
    // equator and two parallels, all in half-transparent white.
    p.drawEllipse(QRectF(5.0, 1.8, 6, 12.4));
    p.drawLine(QPointF(8, 1.8), QPointF(8, 14.2));
    p.drawLine(QPointF(1.8, 8), QPointF(14.2, 8));
    p.drawLine(QPointF(3.0, 4.8), QPointF(13.0, 4.8));
    p.drawLine(QPointF(3.0, 11.2), QPointF(13.0, 11.2));
}

void puzzle(QPainter &p)
{
    QPainterPath piece;
    piece.addRect(QRectF(2.5, 4.5, 10, 10));
    QPainterPath knobTop;
    knobTop.addEllipse(QPointF(7.5, 3.6), 2.3, 2.3);
    QPainterPath knobRight;
    knobRight.addEllipse(QPointF(13.4, 9.5), 2.3, 2.3);
    QPainterPath notch;
    notch.addEllipse(QPointF(2.5, 9.5), 1.9, 1.9);
    // The shape is the square joined with a top and a right knob, then a round notch cut from the
    // left side.
    const QPainterPath shape = piece.united(knobTop).united(knobRight).subtracted(notch);
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0.0, QColor(0x5c, 0xc9, 0x6f));
    fill.setColorAt(1.0, QColor(0x2a, 0x8a, 0x3e));
    p.setPen(QPen(QColor(0x1f, 0x6b, 0x30), 0.9));
    p.setBrush(fill);
    p.drawPath(shape);
}

void arrowHead(QPainter &p, const QPointF &tip, double angle)
{
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(std::cos(angle + 2.5) * 4.0, std::sin(angle + 2.5) * 4.0));
    head.lineTo(tip + QPointF(std::cos(angle - 2.5) * 4.0, std::sin(angle - 2.5) * 4.0));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
}

// A small photo sits in the middle, circled by two 115-degree blue arcs that start at 20 and 200
// degrees. Each arc ends in an arrow head, so the pair reads as a rotation around the picture.
void change(QPainter &p)
{
    photo(p, QRectF(4.5, 4.5, 7, 7));
    p.setPen(QPen(kBlue, 1.7, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const double radius = 6.3;
    for (double start : {20.0, 200.0}) {
        const double sweep = 115.0;
        p.setPen(QPen(kBlue, 1.7, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(8 - radius, 8 - radius, 2 * radius, 2 * radius), static_cast<int>(start * 16), static_cast<int>(sweep * 16));
        // Arrow head at the end of the arc, pointing onwards (counter-clockwise).
        const double end = (start + sweep) * kPi / 180.0;
        // Qt arc angles run counter-clockwise while screen y grows downward, so the sine is
        // subtracted. For example, the first arc ends at 135 degrees: the point is (8 - 4.45, 8 -
        // 4.45), which is about (3.55, 3.55).
        const QPointF at(8 + radius * std::cos(end), 8 - radius * std::sin(end));
        // (-sin, -cos) is the screen-space tangent for a rising angle, so heading points onwards
        // along the arc. At 135 degrees that is (-0.71, 0.71): leftwards and down.
        const double heading = std::atan2(-std::cos(end), -std::sin(end));
        // The tip is pushed 1.6 pixels past the arc's flat-capped end, so the head's base covers
        // the end of the stroke.
        arrowHead(p, at + QPointF(std::cos(heading) * 1.6, std::sin(heading) * 1.6), heading);
    }
}

void info(QPainter &p)
{
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0.0, QColor(0x4f, 0xa3, 0xf0));
    fill.setColorAt(1.0, kBlueDark);
    p.setPen(QPen(kBlueDark, 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // White dot and rounded bar form the letter i on the blue disc.
    p.drawEllipse(QPointF(8, 4.9), 1.3, 1.3);
    p.drawRoundedRect(QRectF(6.9, 7.0, 2.2, 5.6), 0.6, 0.6);
}

void mail(QPainter &p)
{
    p.setPen(QPen(QColor(0x8a, 0x6a, 0x2a), 1.0));
    p.setBrush(QColor(0xfb, 0xf1, 0xd6));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setBrush(Qt::NoBrush);
    QPainterPath flap;
    // The open V runs from just inside the top corners down to the centre, drawing the envelope
    // flap.
    flap.moveTo(1.8, 3.8);
    flap.lineTo(8, 8.8);
    flap.lineTo(14.2, 3.8);
    p.drawPath(flap);
}

void calendar(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x3b, 0x26));
    p.drawRect(QRectF(2, 3, 12, 3));
    p.setBrush(QColor(0x55, 0x5e, 0x6b));
    // Three rows of four grey day cells, spaced 2.7 pixels across and 2.2 pixels down, starting
    // below the red header band.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRectF(3 + column * 2.7, 7.5 + row * 2.2, 1.6, 1.3));
    p.setBrush(kOutline);
    // Two dark binder tabs straddle the calendar's top edge.
    p.drawRect(QRectF(4, 1, 1.5, 3));
    p.drawRect(QRectF(10.5, 1, 1.5, 3));
}

} // namespace

QImage paintMenuIcon(int index)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // Transparent fill means every pixel no helper touches keeps alpha 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0: albums(painter); break;
    case 1: gear(painter); break;
    case 2: power(painter); break;
    case 3: globe(painter); break;
    case 4: puzzle(painter); break;
    case 5: change(painter); break;
    case 6: info(painter); break;
    case 7: mail(painter); break;
    default: calendar(painter); break;
    }
    // The painter is ended before returning, so all drawing on image is complete in the copy
    // handed back.
    painter.end();
    return image;
}

} // namespace tolvan
