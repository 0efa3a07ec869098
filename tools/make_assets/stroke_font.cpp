/*
 * Defines a small set of glyphs as QPainterPath strokes in font units and lays them out left to
 * right. glyph builds one letter's path and reports its advance width through its reference
 * argument. strokeTextWidth sums those widths with kSpacing between letters, and drawStrokeText
 * maps each path through a translate-and-scale transform and strokes it with the painter's pen.
 * Any character without a case becomes a blank 3 units wide. Because both functions use the same
 * widths and spacing, the measured width matches the drawn text.
 */
#include "stroke_font.h"

#include <QPainterPath>

namespace tolvan {

namespace {

// Gap in font units between neighbouring letters.
constexpr double kSpacing = 2.0;

// The glyph of one letter as a path in font units, and its advance width.
QPainterPath glyph(QChar letter, double &width)
{
    QPainterPath p;
    // Matching is case-sensitive, so 'V' and 'v' are different glyphs and 'A' falls through to a
    // blank.
    switch (letter.unicode()) {
    case 'T':
        width = 7;
        p.moveTo(0, 0); p.lineTo(7, 0);
        p.moveTo(3.5, 0); p.lineTo(3.5, 10);
        break;
    case 'V':
        width = 7;
        p.moveTo(0, 0); p.lineTo(3.5, 10); p.lineTo(7, 0);
        break;
    case 'S':
        width = 6;
        p.moveTo(5.8, 1.6);
        p.cubicTo(4.8, -0.4, 0.2, -0.5, 0.3, 2.6);
        p.cubicTo(0.4, 5.1, 6.0, 4.6, 6.0, 7.4);
        p.cubicTo(6.0, 10.8, 1.0, 10.8, 0.0, 8.4);
        break;
    case 'o':
        width = 6;
        // The ellipse spans y 3 to 10, from x-height to baseline.
        p.addEllipse(QPointF(3, 6.5), 3, 3.5);
        break;
    case 'a':
        width = 6;
        p.addEllipse(QPointF(3, 6.5), 3, 3.5);
        p.moveTo(6, 3); p.lineTo(6, 10);
        break;
    case 'e':
        width = 6;
        p.moveTo(0, 6.5); p.lineTo(6, 6.5);
        // The arc starts at angle 0, which is the crossbar's right end, and sweeps 300 degrees
        // anticlockwise over the top, leaving a 60-degree opening at the lower right.
        p.arcTo(QRectF(0, 3, 6, 7), 0, 300);
        break;
    case 'l':
        width = 1;
        p.moveTo(0.5, 0); p.lineTo(0.5, 10);
        break;
    case 'n':
        width = 6;
        p.moveTo(0, 3); p.lineTo(0, 10);
        p.moveTo(0, 6.2);
        // The arc starts at the left point (0, 6.2), where the pen already is, and sweeps
        // clockwise over the top to the right side before the stroke drops to the baseline.
        p.arcTo(QRectF(0, 3, 6, 6.4), 180, -180);
        p.lineTo(6, 10);
        break;
    case 'r':
        width = 4;
        p.moveTo(0, 3); p.lineTo(0, 10);
        p.moveTo(0, 7);
        // A quarter arc from the stem at (0, 7) up to the top point (4, 3), which ends exactly at
        // the advance width.
        p.arcTo(QRectF(0, 3, 8, 8), 180, -90);
        break;
    case 'v':
        width = 6;
        p.moveTo(0, 3); p.lineTo(3, 10); p.lineTo(6, 3);
        break;
    case 'w':
        width = 9;
        p.moveTo(0, 3); p.lineTo(2, 10); p.lineTo(4.5, 4); p.lineTo(7, 10); p.lineTo(9, 3);
        break;
    case 'f':
        width = 4.5;
        p.moveTo(4.5, 0.4);
        p.cubicTo(2.2, -0.6, 1.5, 0.8, 1.5, 3);
        p.lineTo(1.5, 10);
        p.moveTo(0, 3.5); p.lineTo(4, 3.5);
        break;
    case 't':
        width = 4;
        p.moveTo(1.5, 0.8); p.lineTo(1.5, 8.6);
        p.quadTo(1.6, 10, 4, 9.8);
        p.moveTo(0, 3.5); p.lineTo(4, 3.5);
        break;
    case '-':
        width = 3.5;
        p.moveTo(0, 6.5); p.lineTo(3.5, 6.5);
        break;
    default: // blank
        width = 3;
        break;
    }
    return p;
}

} // namespace

double strokeTextWidth(const QString &text)
{
    double total = 0.0;
    for (int i = 0; i < text.size(); ++i) {
        double width = 0.0;
        glyph(text[i], width);
        // Spacing is added only between letters: "Tolvan" gives 7+6+1+6+6+6 plus 5 gaps of 2, for
        // 42 units. An empty string gives 0.
        total += width + (i + 1 < text.size() ? kSpacing : 0.0);
    }
    return total;
}

void drawStrokeText(QPainter &painter, const QPointF &origin, double scale, const QString &text)
{
    painter.save();
    // With no brush, closed glyphs such as the ellipses are outlined rather than filled; save and
    // restore give the caller back its brush.
    painter.setBrush(Qt::NoBrush);
    double x = 0.0;
    for (const QChar letter : text) {
        double width = 0.0;
        const QPainterPath path = glyph(letter, width);
        QTransform transform;
        // The path is scaled first and then shifted, so a glyph point p lands at origin plus (x +
        // p) times scale.
        transform.translate(origin.x() + x * scale, origin.y());
        transform.scale(scale, scale);
        painter.drawPath(transform.map(path));
        x += width + kSpacing;
    }
    painter.restore();
}

} // namespace tolvan
