/*
 * Draws small 16 x 16 icons in code on transparent pixmaps. Each helper paints one shape with the
 * painter it is given: an arrow, a pencil, a person, a folder with a link arrow, a plus sign, a
 * cross or a landscape picture. painted() runs a drawing function on a fresh blank pixmap with
 * antialiasing on. imageList2 picks a drawing from a fixed table by index, and the two collection
 * glyphs repeat the person-plus and folder-plus drawings that the table holds at indexes 3 and 4.
 */
#include "ui/speed_glyphs.h"

#include "ui/polygon_path.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <array>

namespace tolvan {

namespace {

constexpr int kSize = 16;

QPixmap blank()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void arrow(QPainter &p, bool up)
{
    // The points describe an upward arrow: the tip is at (8, 1.5), the head's base is at y 8.5,
    // and the shaft runs down to y 14.5.
    QPainterPath path = polygonPath({{8, 1.5}, {14.5, 8.5}, {10.5, 8.5}, {10.5, 14.5}, {5.5, 14.5}, {5.5, 8.5},
        {1.5, 8.5}});
    if (!up) // the same arrow mirrored top to bottom; the fill keeps its direction
        path = QTransform(1, 0, 0, -1, 0, kSize).map(path);
    QLinearGradient fill(0, 0, kSize, kSize);
    fill.setColorAt(0, QColor(0x4c, 0xb0, 0x4c));
    fill.setColorAt(1, QColor(0x1c, 0x6e, 0x1c));
    p.setPen(QPen(QColor(0x10, 0x48, 0x10), 1));
    p.setBrush(fill);
    p.drawPath(path);
}

void pencil(QPainter &p, const QColor &body)
{
    p.save();
    // The pencil is drawn along its own vertical axis around (8, 8), then turned 45 degrees
    // clockwise on screen. save/restore gives the caller back its own transform, such as the
    // translate and scale in entry 6.
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(body);
    p.drawRect(QRectF(-2.5, -7.5, 5, 10));
    p.setBrush(QColor(0xe8, 0xc8, 0x98));
    QPainterPath tip;
    tip.moveTo(-2.5, 2.5);
    tip.lineTo(2.5, 2.5);
    tip.lineTo(0, 7.5);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(QColor(0xd0, 0x60, 0x60));
    p.drawRect(QRectF(-2.5, -7.5, 5, 2));
    p.restore();
}

void person(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(QColor(0x20, 0x30, 0x70), 1));
    p.setBrush(QColor(0x58, 0x78, 0xd0));
    const qreal w = box.width();
    // The head's diameter is 0.4 of the width and it is centred across the box; with the box (1.5,
    // 1.5, 11, 12), it spans x 5.9 to 10.3 and y 1.5 to 5.9.
    p.drawEllipse(QRectF(box.left() + w * 0.3, box.top(), w * 0.4, w * 0.4));
    QPainterPath body;
    body.moveTo(box.left(), box.bottom());
    // The shoulders curve from the bottom corners up to 0.45 of the width below the top, just
    // under the head.
    body.cubicTo(box.left(), box.top() + w * 0.45, box.right(), box.top() + w * 0.45, box.right(), box.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

void folder(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(QColor(0x8a, 0x64, 0x10), 1));
    p.setBrush(QColor(0xf0, 0xc8, 0x50));
    // The folder tab: the top edge sits 2 px down over the first 40% of the width, then slopes to
    // 4 px down at the midpoint.
    QPainterPath shape = polygonPath({{box.left(), box.top() + 2}, {box.left() + box.width() * 0.4, box.top() + 2},
        {box.left() + box.width() * 0.5, box.top() + 4}, {box.right(), box.top() + 4}, {box.right(), box.bottom()},
        {box.left(), box.bottom()}});
    p.drawPath(shape);
    // the link arrow
    p.setPen(QPen(QColor(0x10, 0x40, 0xa0), 1.6));
    const QPointF from(box.left() + 3, box.bottom() - 2);
    const QPointF to(box.right() - 3, box.top() + 7);
    p.drawLine(from, to);
    // Two 3 px strokes, one to the left and one downward from the arrow's upper end, form its
    // head.
    p.drawLine(to, to + QPointF(-3, 0));
    p.drawLine(to, to + QPointF(0, 3));
}

void plus(QPainter &p)
{
    p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
    p.setBrush(QColor(0x40, 0xc0, 0x40));
    QPainterPath sign;
    sign.addRect(QRectF(11.5, 8.5, 3, 7));
    sign.addRect(QRectF(9.5, 10.5, 7, 3));
    // With winding fill, simplified() merges the two overlapping bars into one outline, so the pen
    // draws no edges inside the cross.
    sign.setFillRule(Qt::WindingFill);
    p.drawPath(sign.simplified());
}

void cross(QPainter &p)
{
    // The same lines are drawn twice: a wide dark stroke, then a 2.4 px bright one on top, which
    // leaves a dark rim about 0.9 px wide on each side.
    p.setPen(QPen(QColor(0x70, 0x00, 0x00), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    p.setPen(QPen(QColor(0xe0, 0x20, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void picture(QPainter &p)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(QColor(0xa8, 0xd8, 0xf8));
    p.drawRect(QRectF(0.5, 2.5, 12, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x38, 0x98, 0x38));
    QPainterPath hill = polygonPath({{1, 12}, {5, 7}, {8, 10}, {10, 8}, {12.5, 12}});
    p.drawPath(hill);
    p.setBrush(QColor(0xf8, 0xd0, 0x30));
    p.drawEllipse(QRectF(8, 4, 3, 3));
}

using Painter = void (*)(QPainter &);

QPixmap painted(Painter draw)
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}

} // namespace

QPixmap newDragDropCollectionGlyph()
{
    return painted([](QPainter &p) {
        person(p, QRectF(1.5, 1.5, 11, 12));
        plus(p);
    });
}

QPixmap newLinkedCollectionGlyph()
{
    return painted([](QPainter &p) {
        folder(p, QRectF(0.5, 1.5, 13, 11));
        plus(p);
    });
}

QPixmap imageList2(int index)
{
    // The table is built once, on the first call. The lambdas capture nothing, so each one
    // converts to a plain Painter function pointer.
    static const std::array<Painter, kImageList2Count> pictures = {
        [](QPainter &p) { arrow(p, false); },
        [](QPainter &p) { arrow(p, true); },
        [](QPainter &p) { pencil(p, QColor(0x58, 0x78, 0xd0)); },
        [](QPainter &p) {
            person(p, QRectF(1.5, 1.5, 11, 12));
            plus(p);
        },
        [](QPainter &p) {
            folder(p, QRectF(0.5, 1.5, 13, 11));
            plus(p);
        },
        [](QPainter &p) { cross(p); },
        [](QPainter &p) {
            picture(p);
            // translate before scale maps the pencil's centre (8, 8) to (3 + 6.4, 2 + 6.4) = (9.4,
            // 8.4), a smaller pencil over the picture.
            p.translate(3, 2);
            p.scale(0.8, 0.8);
            pencil(p, QColor(0xf0, 0xb0, 0x30));
        },
    };
    // An index outside 0 to 6 yields an empty transparent pixmap instead of reading past the
    // table.
    if (index < 0 || index >= kImageList2Count)
        return blank();
    return painted(pictures[static_cast<std::size_t>(index)]);
}

} // namespace tolvan
