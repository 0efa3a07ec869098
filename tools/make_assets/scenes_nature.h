#pragma once

#include <QImage>

// Landscapes of the starter collection, painted from noise with fixed seeds.

namespace tolvan {

QImage paintMountainSunset(int width, int height);
QImage paintSeaEvening(int width, int height);
QImage paintAurora(int width, int height);
QImage paintDawnHills(int width, int height);
QImage paintStarryLake(int width, int height);

} // namespace tolvan
