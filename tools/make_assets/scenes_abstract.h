#pragma once

#include <QImage>

// Abstract pictures and the small pattern tile of the starter collection.

namespace tolvan {

QImage paintWaves(int width, int height);
QImage paintLightCircles(int width, int height);
QImage paintFacets(int width, int height);
// A pattern that repeats seamlessly when tiled; width and height multiples of 60.
QImage paintTile(int width, int height);

} // namespace tolvan
