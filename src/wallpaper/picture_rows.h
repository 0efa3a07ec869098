#pragma once

#include "wallpaper/oriented_resize.h"
#include "wallpaper/placement.h"

#include <vector>

namespace tolvan {

// A picture whose rows can be read once, in the order they are stored, without holding it
// whole: every resize of it is made on the way.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    // The upright size.
    virtual Size size() const = 0;
    // Whether a resize of the upright picture to `resized` can be made while it is read.
    virtual bool canStream(Size resized) const = 0;
    // Reads every row and makes the resize of every target (each of which canStream()).
    // Throws PictureError for a picture that cannot be read whole.
    virtual void feed(const std::vector<StreamedTarget> &targets) = 0;
};

} // namespace tolvan
