#pragma once

#include "core/settings_model.h"

#include <optional>

namespace tolvan {

// A rectangle given as left, top, right, bottom; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect &) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size &) const = default;
};

// How a picture is put on the desktop, decided once per composition by its size.
enum class SizeClass { Tile, Panorama, Normal };

// Tile when narrower than 300 pixels, panorama when W / H is above 2.4, else normal
// (also when the ratio cannot be computed because H is 0).
SizeClass classifyPicture(int width, int height);

// Whether a picture may stand as the second picture on the second monitor:
// wider than 300 pixels and W / H below 2.4 (a failing division does not qualify).
bool qualifiesAsSecondPicture(int width, int height);

// nearest(numerator / denominator x factor), computed left to right in long double.
// Returns 0 when the denominator is 0.
int scaledSide(int numerator, int denominator, int factor);

// nearest(value / 2) with halves going to the even neighbour.
int halfDifference(int value);

// The last column and row index of the tiling: nearest(CW / W) and nearest(CH / H);
// copies are made for c = 0..columns and r = 0..rows, both inclusive.
struct TileCounts {
    int columns = 0;
    int rows = 0;
};
TileCounts tileCounts(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight);

// One placement of a picture: resize it to `resized`, then copy `source` (a rectangle of
// the resized picture) one to one to `target` on the canvas. When `duplicate` is set the
// same source rectangle goes there as well; it may have another size than `source`, in
// which case the copy is stretched.
struct PlacementPlan {
    Size resized;
    Rect source;
    Rect target;
    std::optional<Rect> duplicate;
};

// A picture placed on one monitor by the placement choice (Centreren: fit inside and
// centre; Vullend: stretch; Overlappend: fill and crop, centred) whose left edge lies at `monitorLeft` on the canvas.
// With `duplicateWidth` set, the plan also holds the duplicate on the monitor to the right
// of this one, `duplicateWidth` pixels wide.
PlacementPlan planOnMonitor(Placement placement, int pictureWidth, int pictureHeight, int monitorWidth,
                            int monitorHeight, int monitorLeft, std::optional<int> duplicateWidth = std::nullopt);

// A panorama filled and cropped across the whole canvas of two monitors.
PlacementPlan planPanorama(int pictureWidth, int pictureHeight, int canvasWidth, int canvasHeight);

} // namespace tolvan
