#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/placement.h"

namespace tolvan {

// Copies the rectangle `source` of `from` onto the rectangle `target` of `to`.
//
// When both rectangles have the same size the copy is one to one. Otherwise it is the
// plain, unsmoothed stretch: every target pixel takes the one source pixel under its
// centre, that is column source.left + floor((2 * i + 1) * source.width / (2 * target.width))
// for the i-th target column, and likewise for rows. With equal sizes this rule gives the
// one-to-one copy, so both cases agree.
//
// Parts of the target outside `to` are clipped, and so are target pixels whose source
// pixel lies outside `from`: they keep what `to` held. Empty rectangles copy nothing.
void copyRect(const Bitmap &from, const Rect &source, Bitmap &to, const Rect &target);

// What a one-to-one copyRect() copies once clipped to both bitmaps: the source pixels
// [left, right) x [top, bottom), each going to (x + dx, y + dy).
struct ClippedCopy {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int dx = 0;
    int dy = 0;
    bool isEmpty() const { return left >= right || top >= bottom; }
};

// The clipped one-to-one copy of `source` (of a bitmap of `from` size) onto `target`
// (of a bitmap of `to` size); the rectangles have the same size.
ClippedCopy clipOneToOne(Size from, const Rect &source, Size to, const Rect &target);

// Copies all of `from` one to one with its top-left corner at (left, top) of `to`.
void copyWhole(const Bitmap &from, Bitmap &to, int left, int top);

} // namespace tolvan
