#pragma once

#include "wallpaper/bitmap.h"

namespace tolvan {

// The bilinear scaler written step by step, one pixel and one MulDiv at a time.
// It is slow and kept on purpose: it is the yardstick that SmoothResize must
// match byte for byte, and the baseline its speed is measured against.
void SmoothResizeReference(const Bitmap &source, Bitmap &target);

} // namespace tolvan
