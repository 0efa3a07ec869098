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

// One picture laid out like the real screen: as large as monitorsBounds(), each monitor's part at
// the monitor's place in it, what no monitor covers in `background`.
QImage screenLayoutPicture(const QImage &canvas, const std::vector<MonitorOutput> &monitors,
                           const QColor &background = Qt::black);

} // namespace tolvan
