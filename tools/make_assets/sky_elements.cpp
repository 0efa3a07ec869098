/*
 * Paints sky pieces onto a Canvas from seeded random and noise sources, so the same seed always
 * gives the same picture. Stars are scattered above a horizon row and fade towards it, clouds are
 * blended row by row from fractal noise shaped by a sine band, ridge heights come from weighted
 * octaves of value noise, and haze blends one colour with an opacity that grows downward. The
 * functions share no state and act only through the canvas and their arguments.
 */
#include "sky_elements.h"

#include "noise.h"

#include <cmath>

namespace tolvan {

void addStars(Canvas &canvas, double horizon, double density, std::uint32_t seed)
{
    Random random(seed);
    // Star count scales with the sky area: width 1920, horizon 600 and density 0.001 give 1152
    // stars.
    const auto count = static_cast<int>(canvas.width() * horizon * density);
    for (int i = 0; i < count; ++i) {
        const double x = random.range(0.0, canvas.width());
        const double y = random.range(0.0, horizon);
        // The sixth power makes most stars tiny: only about 27% pass size 0.15 and about 11% pass
        // 0.5.
        const double size = std::pow(random.uniform(), 6.0);
        // Stars above 55% of the horizon row keep full light; below that they fade smoothly to
        // nothing at the horizon.
        const double fade = 1.0 - smoothStep(horizon * 0.55, horizon, y);
        const double tint = random.uniform();
        // About 15% of stars take the first tint, 20% the last and the rest are white.
        const Colour colour = tint < 0.15 ? rgb(0xffd8b0) : (tint > 0.8 ? rgb(0xbfd4ff) : rgb(0xffffff));
        // Even the smallest star keeps a quarter of its light before fading.
        const double brightness = (0.25 + 0.75 * size) * fade;
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        canvas.addLight(px, py, colour, brightness);
        if (size > 0.15) {
            const double halo = brightness * 0.45;
            canvas.addLight(px - 1, py, colour, halo);
            canvas.addLight(px + 1, py, colour, halo);
            canvas.addLight(px, py - 1, colour, halo);
            canvas.addLight(px, py + 1, colour, halo);
        }
        if (size > 0.5)
            canvas.glow(x, y, 3.0, colour, 0.25 * fade);
    }
}

void addClouds(Canvas &canvas, double top, double bottom, const Colour &light, double cover,
               std::uint32_t seed)
{
    const int y0 = static_cast<int>(std::max(0.0, top));
    const int y1 = static_cast<int>(std::min<double>(canvas.height(), bottom));
    const double scale = canvas.width() / 3.0;
    for (int y = y0; y < y1; ++y) {
        // The band rises from 0 at top to 1 halfway and falls back to 0 at bottom, so clouds thin
        // out towards both edges.
        const double band = std::sin(3.14159265 * (y - top) / (bottom - top));
        for (int x = 0; x < canvas.width(); ++x) {
            // The vertical coordinate is divided by a scale 0.18 times as large, so cloud shapes
            // come out about 5.6 times wider than tall.
            const double n = fractalNoise(x / scale, y / (scale * 0.18), 6, seed);
            // Cover sets the threshold: with cover 0.4 cloud starts where the noise reaches 0.6
            // and is full at 0.85.
            const double density = smoothStep(1.0 - cover, 1.0 - cover + 0.25, n) * band;
            if (density > 0.0)
                canvas.blend(x, y, light, density * 0.85);
        }
    }
}

double mountainRidge(double x, double scale, std::uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    double frequency = 1.0 / scale;
    // The first three octaves fold the noise around 0.5 into sharp peaks; finer octaves add plain
    // detail at 0.48 times the weight and 2.1 times the frequency of the one before.
    for (int octave = 0; octave < 7; ++octave) {
        const double n = valueNoise(x * frequency, seed + static_cast<std::uint32_t>(octave) * 31U);
        const double ridged = octave < 3 ? 1.0 - std::fabs(2.0 * n - 1.0) : n;
        sum += amplitude * ridged;
        total += amplitude;
        amplitude *= 0.48;
        frequency *= 2.1;
    }
    // Dividing by the summed weights gives a weighted average, keeping the result within the range
    // of the octave values.
    return sum / total;
}

void addHaze(Canvas &canvas, double from, double full, const Colour &haze, double opacity)
{
    // Rows above `from` are untouched and a negative start is clamped to row 0.
    for (int y = std::max(0, static_cast<int>(from)); y < canvas.height(); ++y) {
        const double t = smoothStep(from, full, y) * opacity;
        for (int x = 0; x < canvas.width(); ++x)
            canvas.blend(x, y, haze, t);
    }
}

} // namespace tolvan
