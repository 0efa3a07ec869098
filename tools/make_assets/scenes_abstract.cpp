/*
 * Paints the abstract pictures. Waves and LightCircles start from a Canvas gradient with glows,
 * convert it to a QImage, then draw antialiased shapes over it with QPainter. Facets and Tile
 * paint straight onto a QImage. Every Random is built from a constant seed, so each picture
 * depends only on its size. toQColor converts Canvas colours into QColor.
 */
#include "scenes_abstract.h"

#include "canvas.h"
#include "noise.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace tolvan {

namespace {

constexpr double kPi = 3.14159265358979;

// Each channel is clamped to [0, 1] before reaching fromRgbF.
QColor toQColor(const Colour &c, double alpha = 1.0)
{
    return QColor::fromRgbF(static_cast<float>(clamp01(c.r)), static_cast<float>(clamp01(c.g)),
                            static_cast<float>(clamp01(c.b)), static_cast<float>(alpha));
}

} // namespace

QImage paintWaves(int width, int height)
{
    Canvas background(width, height);
    background.verticalGradient({{0.0, rgb(0x0d1b3d)}, {0.6, rgb(0x1c2f6b)}, {1.0, rgb(0x2b1d5c)}});
    background.glow(width * 0.75, height * 0.25, height * 0.5, rgb(0x6b3fa0), 0.35);
    QImage image = background.toImage(201U);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width;
    const double h = height;
    const Colour colours[][2] = {
        {rgb(0x2ec4d6), rgb(0x1b6fd1)}, {rgb(0x46e0c0), rgb(0x1598a8)}, {rgb(0x7a5cf0), rgb(0x3a2fa8)},
        {rgb(0xf06ba8), rgb(0x8a3fb8)}, {rgb(0xffa46b), rgb(0xe0508a)}, {rgb(0xffd66b), rgb(0xf08a4a)},
    };
    const int layers = static_cast<int>(std::size(colours));
    // Six bands, painted top to bottom so each lower band overlaps the one before. The baseline
    // steps from 0.38h to 0.88h, and the amplitude shrinks from 0.07h to 0.04h.
    for (int i = 0; i < layers; ++i) {
        const double base = h * (0.38 + 0.1 * i);
        const double amplitude = h * (0.07 - 0.006 * i);
        const double phase = i * 1.3;
        QPainterPath path;
        path.moveTo(0.0, h);
        // The crest is sampled every 4 pixels. The later lineTo to (w, h) closes the shape even
        // when width is not a multiple of 4.
        for (int x = 0; x <= width; x += 4) {
            const double t = x / w;
            const double y = base + amplitude * std::sin(t * kPi * (2.2 + 0.3 * i) + phase)
                           + amplitude * 0.45 * std::sin(t * kPi * (5.1 - 0.4 * i) + phase * 1.7);
            path.lineTo(x, y);
        }
        path.lineTo(w, h);
        path.closeSubpath();

        // A soft shadow first, then the band itself.
        painter.save();
        // The shadow is the same shape nudged up by 1.2 percent of the height, so a dark rim shows
        // just above each band's crest.
        painter.translate(0.0, -h * 0.012);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 50));
        painter.drawPath(path);
        painter.restore();

        // The gradient runs from the crest's top-left towards the lower right, across the whole
        // width.
        QLinearGradient fill(0.0, base - amplitude, w, base + h * 0.3);
        fill.setColorAt(0.0, toQColor(colours[i][0]));
        fill.setColorAt(1.0, toQColor(colours[i][1]));
        painter.setBrush(fill);
        // The crest line is the band's first colour mixed halfway to white at 60 percent opacity.
        // Its width scales with the height.
        painter.setPen(QPen(toQColor(mixColour(colours[i][0], rgb(0xffffff), 0.5), 0.6), h * 0.0018));
        painter.drawPath(path);
    }
    painter.end();
    return image;
}

QImage paintLightCircles(int width, int height)
{
    Canvas background(width, height);
    background.verticalGradient({{0.0, rgb(0x1a0f2e)}, {0.5, rgb(0x2a1440)}, {1.0, rgb(0x0d1a30)}});
    background.glow(width * 0.3, height * 0.7, width * 0.45, rgb(0x7a2f5a), 0.35);
    background.glow(width * 0.75, height * 0.3, width * 0.4, rgb(0x1f5f7a), 0.35);
    QImage image = background.toImage(202U);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The draw order below (depth, x, offset, colour) fixes every circle; reordering the calls
    // changes all of them.
    Random random(203U);
    const Colour palette[] = {rgb(0xffb35c), rgb(0xff6f91), rgb(0x7fd8ff), rgb(0xfff1b8), rgb(0xc38bff)};
    for (int i = 0; i < 90; ++i) {
        const double depth = random.uniform();
        // depth squared keeps most circles small: radius runs from 1 to 8 percent of the width,
        // and alpha runs from 0.42 down to 0.12, so big circles are faint.
        const double radius = width * (0.01 + 0.07 * depth * depth);
        const double x = random.range(-0.05, 1.05) * width;
        // Circles gather along a gentle diagonal.
        const double along = x / width;
        // Centres follow a line from 0.85h at the left edge to 0.15h at the right, scattered up to
        // 0.25h either way.
        const double y = height * (0.85 - 0.7 * along) + random.range(-0.25, 0.25) * height;
        const Colour colour = palette[random.below(static_cast<int>(std::size(palette)))];
        const double alpha = 0.12 + 0.3 * (1.0 - depth);
        // A dimmer centre, a brightest ring at 85 percent of the radius and a transparent rim give
        // a soft bokeh disc.
        QRadialGradient fill(x, y, radius);
        fill.setColorAt(0.0, toQColor(colour, alpha * 0.7));
        fill.setColorAt(0.85, toQColor(colour, alpha));
        fill.setColorAt(1.0, toQColor(colour, 0.0));
        painter.setBrush(fill);
        painter.drawEllipse(QPointF(x, y), radius, radius);
    }
    painter.end();
    return image;
}

QImage paintFacets(int width, int height)
{
    // A jittered grid split into triangles, each filled flat from a smooth colour field.
    const int columns = 16;
    // The grid has rows + 1 by columns + 1 points, stored row-major.
    const int rows = 13;
    Random random(301U);
    std::vector<QPointF> points;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            double x = static_cast<double>(c) * width / columns;
            double y = static_cast<double>(r) * height / rows;
            // Only interior points are jittered, by up to 38 percent of a cell. Border points stay
            // on the edges, so the triangles cover the whole image.
            if (c > 0 && c < columns)
                x += random.range(-0.38, 0.38) * width / columns;
            if (r > 0 && r < rows)
                y += random.range(-0.38, 0.38) * height / rows;
            points.emplace_back(x, y);
        }
    }
    // Index r * (columns + 1) + c: for example, point (2, 1) is element 19.
    auto point = [&](int c, int r) { return points[static_cast<std::size_t>(r * (columns + 1) + c)]; };
    auto colourAt = [&](const QPointF &centre) {
        const double u = centre.x() / width;
        const double v = centre.y() / height;
        // The base colour blends left-to-right and bottom-to-top position with three-octave noise.
        const double n = fractalNoise(u * 3.0, v * 3.0, 3, 302U);
        const Colour field = ramp({{0.0, rgb(0x0f3d5e)}, {0.35, rgb(0x1f8a9a)}, {0.65, rgb(0xf2b66b)}, {1.0, rgb(0xe0573e)}},
                                  clamp01(0.55 * u + 0.35 * (1.0 - v) + 0.3 * (n - 0.5)));
        // Each call draws from random for a 0.9 to 1.1 brightness, so triangle order affects
        // colours.
        return scaled(field, 0.9 + 0.2 * random.uniform());
    };

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    auto triangle = [&](const QPointF &a, const QPointF &b, const QPointF &c) {
        const QPointF centre = (a + b + c) / 3.0;
        const QColor colour = toQColor(colourAt(centre));
        painter.setBrush(colour);
        painter.setPen(QPen(colour, 0.8)); // hides hairline seams between neighbours
        const QPointF corners[] = {a, b, c};
        painter.drawPolygon(corners, 3);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QPointF p00 = point(c, r);
            const QPointF p10 = point(c + 1, r);
            const QPointF p01 = point(c, r + 1);
            const QPointF p11 = point(c + 1, r + 1);
            // The diagonal alternates like a checkerboard, which avoids long straight seams across
            // the grid.
            if ((r + c) % 2 == 0) {
                triangle(p00, p10, p11);
                triangle(p00, p11, p01);
            } else {
                triangle(p00, p10, p01);
                triangle(p10, p11, p01);
            }
        }
    }
    painter.end();
    return image;
}

QImage paintTile(int width, int height)
{
    // Truchet tiles: each 60-pixel cell holds two quarter arcs joining the midpoints of its
    // sides, so neighbouring cells and repeated copies of the tile join seamlessly.
    const int cell = 60;
    // Only whole 60-pixel cells are drawn; leftover pixels keep the background colour.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xc8, 0x6b, 0x4a));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Random random(401U);
    const double half = cell / 2.0;
    const QColor line(0xf6, 0xe7, 0xc8);
    const QColor shade(0xa0, 0x4f, 0x36);
    for (int row = 0; row < height / cell; ++row) {
        for (int column = 0; column < width / cell; ++column) {
            const double x = column * cell;
            const double y = row * cell;
            // One draw per cell, row by row, so the layout depends on the number of columns.
            const bool flip = random.uniform() < 0.5;
            // The clip keeps each full circle inside its own cell, leaving only the quarter arcs.
            painter.setClipRect(QRectF(x, y, cell, cell));
            // A circle of radius half centred on a corner meets the two sides at their midpoints.
            // flip chooses which pair of opposite corners carries the arcs.
            const QPointF corners[2][2] = {{QPointF(x, y), QPointF(x + cell, y + cell)},
                                           {QPointF(x + cell, y), QPointF(x, y + cell)}};
            const auto &pair = corners[flip ? 1 : 0];
            painter.setBrush(Qt::NoBrush);
            for (const QPointF &centre : pair) {
                // The 13-pixel shade stroke goes under the 8-pixel light one, which leaves a
                // 2.5-pixel dark edge on each side.
                painter.setPen(QPen(shade, 13.0));
                painter.drawEllipse(centre, half, half);
                painter.setPen(QPen(line, 8.0));
                painter.drawEllipse(centre, half, half);
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(line);
            // Dots on all four corners meet the neighbours' dots, so the corners look the same
            // everywhere.
            for (const QPointF &dot : {QPointF(x, y), QPointF(x + cell, y), QPointF(x, y + cell), QPointF(x + cell, y + cell)})
                painter.drawEllipse(dot, 5.0, 5.0);
        }
    }
    painter.end();
    return image;
}

} // namespace tolvan
