#pragma once

#include "platform/monitors.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

namespace tolvan {

// The pictures a desktop needs to show the composed wallpaper (the monitors' parts side by
// side, as canvasParts() lays them out) on the monitors where they really stand.

// The part of the canvas that a monitor shows, at the monitor's size: the canvas cut at `part`;
// where the canvas ends before the part does, it repeats from its top-left corner, as a tiled
// wallpaper would.
QImage monitorPart(const QImage &canvas, const QRect &part);

// The smallest rectangle holding every monitor, in screen coordinates (may start below zero).
QRect screenBounds(const std::vector<MonitorOutput> &monitors);

// One picture laid out like the real screen: as large as screenBounds(), each monitor's part at
// the monitor's place in it, what no monitor covers in `background`.
QImage screenLayoutPicture(const QImage &canvas, const std::vector<MonitorOutput> &monitors,
                           const QColor &background = Qt::black);

// Whether the canvas as it is already is laid out like the real screen: the monitors stand side
// by side in composition order, top edges aligned, without gaps, and the canvas is as large as
// the screen. Such a canvas can be shown as it is.
bool canvasIsScreenLayout(const QSize &canvas, const std::vector<MonitorOutput> &monitors);

} // namespace tolvan
