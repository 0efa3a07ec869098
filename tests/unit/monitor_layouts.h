#pragma once

// Monitor layouts as users have them, small enough to check pixel by pixel, and a canvas whose
// every pixel tells where in the canvas it came from.

#include "platform/monitors.h"

#include <QImage>

#include <vector>

namespace tolvan {

struct MonitorLayout {
    const char *name;
    std::vector<MonitorOutput> monitors; // in composition order: the primary first
};

// The layouts: the primary right of, left of and below the other, monitors of different sizes
// with the smaller one offset, three monitors, and origins below zero.
inline std::vector<MonitorLayout> monitorLayouts()
{
    const auto monitor = [](const char *name, int width, int height, int x, int y) {
        return MonitorOutput{QString::fromLatin1(name), QSize(width, height), QPoint(x, y)};
    };
    return {
        {"one", {monitor("A", 8, 6, 0, 0)}},
        {"primary left", {monitor("A", 8, 6, 0, 0), monitor("B", 8, 6, 8, 0)}},
        {"primary right", {monitor("A", 8, 6, 8, 0), monitor("B", 8, 6, 0, 0)}},
        {"primary below", {monitor("A", 8, 6, 0, 6), monitor("B", 8, 6, 0, 0)}},
        {"smaller one offset", {monitor("A", 10, 8, 0, 0), monitor("B", 6, 4, 10, 3)}},
        {"three", {monitor("A", 8, 6, 6, 0), monitor("B", 6, 4, 0, 2), monitor("C", 4, 6, 14, 0)}},
        {"origins below zero", {monitor("A", 8, 6, 0, 0), monitor("B", 6, 6, -6, -2)}},
    };
}

// A canvas of the given size whose every pixel is (x, y, 7) in red, green, blue.
inline QImage placeCanvas(QSize size)
{
    QImage canvas(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            canvas.setPixel(x, y, qRgb(x, y, 7));
    }
    return canvas;
}

// The composed canvas of a layout: the parts side by side, as tall as the tallest.
inline QSize canvasSize(const std::vector<MonitorOutput> &monitors)
{
    QSize size;
    for (const QRect &part : canvasParts(monitors))
        size = size.expandedTo(QSize(part.right() + 1, part.bottom() + 1));
    return size;
}

} // namespace tolvan
