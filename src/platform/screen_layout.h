#pragma once

#include "platform/monitors.h"

#include <QRect>

#include <cstdint>
#include <vector>

namespace tolvan {

// The colour of the screen where no monitor shows a part of the wallpaper: the wallpaper's
// own background (red 44, green 114, blue 117).
inline constexpr std::uint8_t kScreenBackgroundBgr[3] = {0x75, 0x72, 0x2C};

// The composed wallpaper (the canvas: every monitor's part side by side, see canvasParts()),
// blue-green-red, rows top-down, no padding.
struct CanvasPixels {
    const std::uint8_t *bgr = nullptr;
    int width = 0;
    int height = 0;
};

// True when the canvas already is the picture of `screen`: the screen has the canvas' size
// and every monitor stands where its part lies on the canvas (relative to the screen's
// top-left corner). Then the canvas can be shown as it is.
// With screen = monitorsBounds(monitors) this tells whether the monitors stand side by side in
// composition order, top edges aligned, without gaps: what lies below a shorter monitor's part
// no monitor shows, whatever the canvas holds there.
bool canvasIsScreen(const QSize &canvas, const std::vector<MonitorOutput> &monitors, const QRect &screen);

// The picture of `screen` (a rectangle in the monitors' coordinates) that shows each monitor's
// part of the canvas at the monitor's real place, pixel for pixel; what no monitor covers gets
// the background colour, and parts outside the screen are clipped. `screenBgr` is resized to
// the screen (width * 3 bytes a row) and filled.
void layOutScreen(const CanvasPixels &canvas, const std::vector<MonitorOutput> &monitors, const QRect &screen,
                  std::vector<std::uint8_t> &screenBgr);

// The smallest rectangle holding every monitor; empty without monitors.
QRect monitorsBounds(const std::vector<MonitorOutput> &monitors);

} // namespace tolvan
