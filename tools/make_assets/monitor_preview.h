#pragma once

#include <QImage>

// An 80 x 71 preview of a monitor of the given shape showing a sample picture
// placed as the wallpaper composition would: 2 fitted and centred, 3 stretched,
// 4 filled and cropped. The bottom-left pixel carries the see-through colour.

namespace tolvan {

QImage paintMonitorPreview(double screenWidth, double screenHeight, int placement);

} // namespace tolvan
