#pragma once

#include "platform/x11/x11_pixel_layout.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace tolvan {

// Writes a picture (blue-green-red bytes, rows top-down, stride width * 3) into `pixmap`
// through shared memory (MIT-SHM): no pixel crosses the socket. The picture goes in bands
// through two alternating buffers, so packing the next band overlaps the server's copy of
// the last. Returns false, having drawn nothing, when the server offers no MIT-SHM or cannot
// attach the memory (another machine, no System V shared memory): then use XPutImage.
bool putPictureShared(Display *display, Pixmap pixmap, int depth, const X11PixelLayout &layout,
                      const std::uint8_t *bgr, int width, int height);

} // namespace tolvan
