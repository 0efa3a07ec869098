#pragma once

#include <QPoint>
#include <QRect>

namespace tolvan {

// How near (in pixels) a dragged window's edge must come to a screen edge to stick to it.
inline constexpr int kSnapDistance = 10;

// Where a window dragged to `frame` lands: each of its edges that comes within
// `distance` of the same edge of the screen's work area lies on that edge.
QPoint snapToEdges(const QRect &frame, const QRect &area, int distance = kSnapDistance);

} // namespace tolvan
