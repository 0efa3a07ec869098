#pragma once

#include "canvas.h"

#include <cstdint>

// Pieces shared by the painted landscapes: stars, clouds, ridges and haze.

namespace tolvan {

// Scatters stars over the rows above `horizon`, fading towards it.
void addStars(Canvas &canvas, double horizon, double density, std::uint32_t seed);

// Soft clouds from stretched noise between rows top and bottom, lit with `light`.
void addClouds(Canvas &canvas, double top, double bottom, const Colour &light, double cover,
               std::uint32_t seed);

// Height of a mountain ridge at column x: sharp peaks from ridged fractal noise.
double mountainRidge(double x, double scale, std::uint32_t seed);

// Blends a haze colour over everything below row `from`, growing towards `full`.
void addHaze(Canvas &canvas, double from, double full, const Colour &haze, double opacity);

} // namespace tolvan
