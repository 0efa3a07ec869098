/*
 * Implements colour arithmetic on 0..1 double channels and the Canvas pixel buffer that the scene
 * painters draw into. verticalGradient writes straight through at(). blend and addLight
 * bound-check their coordinates, and glow and fillBelow draw through them. toImage is the single
 * step that rounds the doubles to 8-bit channels.
 */
#include "canvas.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace tolvan {

Colour rgb(int hex)
{
    // Splits 0xRRGGBB into three channels, e.g. 0xff8000 gives (1.0, about 0.502, 0.0).
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

Colour mixColour(const Colour &a, const Colour &b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(const Colour &c, double factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}

Colour added(const Colour &a, const Colour &b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

Colour ramp(const std::vector<Stop> &stops, double t)
{
    // Stops must be non-empty and in ascending order. Example: stops at 0, 0.5 and 1 with t = 0.75
    // match at i = 2, with span 0.5 and local 0.5, giving the colour halfway between the last two
    // stops.
    if (t <= stops.front().at)
        return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const double span = stops[i].at - stops[i - 1].at;
            // Two stops at the same position would divide by zero, so the later colour is taken
            // outright.
            const double local = span > 0.0 ? (t - stops[i - 1].at) / span : 1.0;
            return mixColour(stops[i - 1].colour, stops[i].colour, local);
        }
    }
    return stops.back().colour;
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double smoothStep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// The pixel count is multiplied in size_t so large dimensions do not overflow int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
{
}

void Canvas::blend(int x, int y, const Colour &colour, double opacity)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Colour &p = at(x, y);
    p = mixColour(p, colour, opacity);
}

void Canvas::addLight(int x, int y, const Colour &colour, double amount)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Colour &p = at(x, y);
    // Screen blend: brightens without clipping harshly.
    p.r = 1.0 - (1.0 - p.r) * (1.0 - clamp01(colour.r * amount));
    p.g = 1.0 - (1.0 - p.g) * (1.0 - clamp01(colour.g * amount));
    p.b = 1.0 - (1.0 - p.b) * (1.0 - clamp01(colour.b * amount));
}

void Canvas::verticalGradient(const std::vector<Stop> &stops)
{
    for (int y = 0; y < height_; ++y) {
        // Each row samples the ramp at its centre: a height of 4 gives 0.125, 0.375, 0.625 and
        // 0.875.
        const Colour c = ramp(stops, (static_cast<double>(y) + 0.5) / height_);
        for (int x = 0; x < width_; ++x)
            at(x, y) = c;
    }
}

void Canvas::glow(double cx, double cy, double radius, const Colour &colour, double strength)
{
    // Beyond 3 radii the Gaussian falls below exp(-9), about 0.0001 of strength, so the loop box
    // stops there and at the canvas edges.
    const int x0 = std::max(0, static_cast<int>(cx - radius * 3.0));
    const int x1 = std::min(width_ - 1, static_cast<int>(cx + radius * 3.0));
    const int y0 = std::max(0, static_cast<int>(cy - radius * 3.0));
    const int y1 = std::min(height_ - 1, static_cast<int>(cy + radius * 3.0));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x - cx) / radius;
            const double dy = (y - cy) / radius;
            const double d2 = dx * dx + dy * dy;
            // At one radius from the centre the light is strength times exp(-1), about 0.37 of it.
            const double amount = strength * std::exp(-d2);
            if (amount > 0.001)
                addLight(x, y, colour, amount);
        }
    }
}

QImage Canvas::toImage(std::uint32_t ditherSeed) const
{
    QImage image(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            const Colour &c = at(x, y);
            // Shifts each pixel's rounding by an offset that latticeValue derives from the pixel's
            // position and the seed.
            const double d = latticeValue(x, y, ditherSeed) - 0.5;
            auto channel = [d](double v) {
                // clamp01 then +0.5 rounds to nearest. The dither can push a value past 0 or 255,
                // hence the outer clamp. Example: v = 0.5 gives 128 + d, which floors to 127 for d
                // = -0.3.
                return static_cast<int>(std::clamp(std::floor(clamp01(v) * 255.0 + 0.5 + d), 0.0, 255.0));
            };
            line[x] = qRgb(channel(c.r), channel(c.g), channel(c.b));
        }
    }
    return image;
}

} // namespace tolvan
