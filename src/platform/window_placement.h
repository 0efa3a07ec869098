#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tolvan {

// Where the main window opens: its design position (280,138) counted from the primary
// monitor's top-left corner when no position is stored, or when the stored one would leave
// too little of its title strip on any monitor to take hold of it (a monitor that was removed,
// a smaller resolution). Otherwise the stored position, unchanged.
struct WindowPlacementInput {
    std::optional<QPoint> stored; // "scherm" "links" and "boven", when the file has them
    QSize size;                   // the window's outer size
    QRect primary;                // the primary monitor
    QList<QRect> monitors;        // every monitor, the primary among them
};

inline constexpr QPoint DesignWindowPosition{280, 138};
// How much of the title strip must lie on one monitor for a stored position to stay.
inline constexpr QSize GripOnScreen{100, 20};

QPoint placeMainWindow(const WindowPlacementInput &input);

} // namespace tolvan
