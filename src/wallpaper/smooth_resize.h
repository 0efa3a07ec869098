#pragma once

#include "wallpaper/bitmap.h"

namespace tolvan {

// The program's only scaler: bilinear interpolation in 16.16 fixed point with the
// exact integer weights of the original routine. The caller sizes the target;
// its content is replaced.
void SmoothResize(const Bitmap &source, Bitmap &target);

} // namespace tolvan
