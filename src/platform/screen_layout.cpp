/*
 * Maps the side-by-side canvas onto a screen rectangle where the monitors stand at their real
 * positions. canvasIsScreen() tells when no rearranging is needed. layOutScreen() copies each
 * monitor's part, row by row, onto a buffer filled with the background colour. monitorsBounds()
 * gives the rectangle around all monitors.
 */
#include "platform/screen_layout.h"

#include <algorithm>
#include <cstring>

namespace tolvan {

bool canvasIsScreen(const QSize &canvas, const std::vector<MonitorOutput> &monitors, const QRect &screen)
{
    if (screen.size() != canvas)
        return false;
    const std::vector<QRect> parts = canvasParts(monitors);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // For example, with parts at x 0 and x 2560 and a screen whose top-left is (0,0), a second
        // monitor at (2560,0) matches its part, but one at (2560,100) does not.
        if (monitors[i].position - screen.topLeft() != parts[i].topLeft())
            return false;
    }
    return true;
}

void layOutScreen(const CanvasPixels &canvas, const std::vector<MonitorOutput> &monitors, const QRect &screen,
                  std::vector<std::uint8_t> &screenBgr)
{
    const std::size_t width = static_cast<std::size_t>(std::max(screen.width(), 0));
    const std::size_t height = static_cast<std::size_t>(std::max(screen.height(), 0));
    const std::size_t stride = width * 3;
    screenBgr.resize(stride * height);
    if (height > 0) {
        // Only the first row is filled pixel by pixel; each later row is copied from it in one
        // memcpy.
        for (std::size_t x = 0; x < width; ++x)
            std::memcpy(screenBgr.data() + x * 3, kScreenBackgroundBgr, 3);
        for (std::size_t y = 1; y < height; ++y)
            std::memcpy(screenBgr.data() + y * stride, screenBgr.data(), stride);
    }

    const QRect canvasRect(0, 0, canvas.width, canvas.height);
    const std::vector<QRect> parts = canvasParts(monitors);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // The part as far as the canvas holds it, then as far as the screen shows it.
        const QRect part = parts[i] & canvasRect;
        // The shift maps canvas coordinates to screen coordinates. A monitor at (-1920,0), a
        // screen starting at (-1920,0) and a part at (2560,0) give a shift of (-2560,0), so canvas
        // x 2560 lands at screen x 0.
        const QPoint shift = monitors[i].position - screen.topLeft() - parts[i].topLeft();
        const QRect shown = part.translated(shift) & QRect(0, 0, screen.width(), screen.height());
        if (shown.isEmpty())
            continue;
        const std::size_t bytes = static_cast<std::size_t>(shown.width()) * 3;
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            // Subtracting the shift returns the source row and column to canvas coordinates. They
            // stay inside the canvas because the part was clipped to canvasRect before it was
            // shifted.
            const std::uint8_t *from = canvas.bgr
                                       + static_cast<std::size_t>(y - shift.y()) * static_cast<std::size_t>(canvas.width) * 3
                                       + static_cast<std::size_t>(shown.left() - shift.x()) * 3;
            std::memcpy(screenBgr.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(shown.left()) * 3,
                        from, bytes);
        }
    }
}

QRect monitorsBounds(const std::vector<MonitorOutput> &monitors)
{
    // The rectangle starts null, and a null QRect united with another gives the other, so the
    // first monitor sets the initial bounds.
    QRect bounds;
    for (const MonitorOutput &monitor : monitors)
        bounds |= QRect(monitor.position, monitor.size);
    return bounds;
}

} // namespace tolvan
