/*
 * Computes where the pop-up stands on the monitor and moves its top edge one pixel per slide step.
 */
#include "online/popup_geometry.h"

#include <algorithm>

namespace tolvan {

int taskbarHeight(const QRect &monitor, const QRect &available)
{
    // QRect::bottom() is inclusive on both rects, so the difference is the rows below the
    // available area.
    return std::max(0, monitor.bottom() - available.bottom());
}

PopupLines popupLines(const QRect &monitor, int taskbarHeight)
{
    // For a monitor at y 0 that is 1080 high with a 40-pixel taskbar, hidden is 1040 and resting
    // is 938.
    const int hidden = monitor.y() + monitor.height() - taskbarHeight;
    return {monitor.x() + monitor.width() - kPopupWidth - 30, hidden - kPopupHeight, hidden};
}

SlideStep slideStep(PopupDirection direction, int top, const PopupLines &lines)
{
    if (direction == PopupDirection::Rising) {
        const int up = top - 1;
        return {up, up <= lines.resting, false}; // "<=": the lines may move while it rises
    }
    const int down = top + 1;
    // Sinking stops and closes at once when the top reaches the hidden line.
    const bool done = down >= lines.hidden;
    return {down, done, done};
}

} // namespace tolvan
