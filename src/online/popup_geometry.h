#pragma once

#include <QRect>

namespace tolvan {

// The pop-up's outer size: a 290 x 100 client area inside a one-pixel border.
inline constexpr int kPopupWidth = 292;
inline constexpr int kPopupHeight = 102;

// The height of a panel along the bottom edge of a monitor: what its available area
// leaves free below it. A panel on another edge counts as 0.
int taskbarHeight(const QRect &monitor, const QRect &available);

// Where the pop-up stands on the first monitor: its left edge, 30 pixels from the
// right edge, and the two lines between which its top edge slides.
struct PopupLines {
    int left = 0;
    int resting = 0; // fully up: the bottom edge touches the taskbar
    int hidden = 0;  // fully down, behind the taskbar
};
PopupLines popupLines(const QRect &monitor, int taskbarHeight);

// The slide state kept by the main window (PopupDirection).
enum class PopupDirection { Rising = 1, Sinking = 2 };

// One step of the slide: the pop-up's new top edge, and whether the slide ends there
// and whether the pop-up is then closed.
struct SlideStep {
    int top = 0;
    bool stop = false;
    bool close = false;
};
SlideStep slideStep(PopupDirection direction, int top, const PopupLines &lines);

} // namespace tolvan
