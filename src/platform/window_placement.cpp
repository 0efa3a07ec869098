/*
 * Keeps the stored window position only when a GripOnScreen-sized part of the 28-pixel title strip
 * lies on a single monitor; otherwise the window opens at the design position on the primary
 * monitor.
 */
#include "platform/window_placement.h"

namespace tolvan {

namespace {

constexpr int TitleStripHeight = 28;

bool titleStripReachable(QPoint position, const WindowPlacementInput &input)
{
    const QRect strip(position, QSize(input.size.width(), TitleStripHeight));
    for (const QRect &monitor : input.monitors) {
        const QRect onMonitor = strip.intersected(monitor);
        // For example, an 800-wide window stored at x 1850 on a 1920x1080 monitor at 0,0 leaves 70
        // pixels of strip, under 100, so the position is rejected.
        if (onMonitor.width() >= GripOnScreen.width() && onMonitor.height() >= GripOnScreen.height())
            return true;
    }
    return false;
}

} // namespace

QPoint placeMainWindow(const WindowPlacementInput &input)
{
    if (input.stored && titleStripReachable(*input.stored, input))
        return *input.stored;
    return input.primary.topLeft() + DesignWindowPosition;
}

} // namespace tolvan
