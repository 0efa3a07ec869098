#include "ui/window_snap.h"

#include <cstdlib>

namespace tolvan {

namespace {

// The start of a span snapped to the start or the end of the area's span.
int snapSpan(int start, int length, int areaStart, int areaLength, int distance)
{
    if (std::abs(start - areaStart) <= distance)
        return areaStart;
    const int areaEnd = areaStart + areaLength;
    if (std::abs(start + length - areaEnd) <= distance)
        return areaEnd - length;
    return start;
}

} // namespace

QPoint snapToEdges(const QRect &frame, const QRect &area, int distance)
{
    return {snapSpan(frame.x(), frame.width(), area.x(), area.width(), distance),
            snapSpan(frame.y(), frame.height(), area.y(), area.height(), distance)};
}

} // namespace tolvan
