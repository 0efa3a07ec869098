/*
 * Paints the nature pictures on a Canvas, layering back to front: a sky gradient, glows, then
 * clouds or stars, then land filled under height functions, and for the sea and lake, water
 * computed per pixel. Every random choice comes from constant seeds. paintRanges draws its list in
 * order, so lists must run from far to near. The lake reads sky and shore pixels back, so those
 * must be painted before it.
 */
#include "scenes_nature.h"

#include "canvas.h"
#include "noise.h"
#include "sky_elements.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvan {

namespace {

// One range of mountains: baseline and peak height as fractions of the height.
struct Range {
    double base;
    double peak;
    // The ridge's horizontal scale, as a fraction of the width, passed to mountainRidge.
    double scale;
    Colour colour;
    // A colour blended in just under the ridge line.
    Colour rim;
    std::uint32_t seed;
};

// For each range, the ridge line is base minus peak times mountainRidge. The fill mixes in 35
// percent rim at depth 0, falling to about 13 percent at 0.012h, and varies brightness from 0.9 to
// 1.1 with noise. Between ranges, a haze band softens the range behind the next one.
void paintRanges(Canvas &canvas, const std::vector<Range> &ranges, const Colour &haze)
{
    const double w = canvas.width();
    const double h = canvas.height();
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Range &range = ranges[i];
        auto top = [&](int x) {
            return h * (range.base - range.peak * mountainRidge(x, w * range.scale, range.seed));
        };
        auto colourAt = [&](int x, int, double depth) {
            const double rim = std::exp(-depth / (h * 0.012));
            const double texture = fractalNoise(x / (w * 0.01), depth / (h * 0.02), 4, range.seed + 7U);
            const Colour body = scaled(range.colour, 0.9 + 0.2 * texture);
            return mixColour(body, range.rim, rim * 0.35);
        };
        canvas.fillBelow(top, colourAt);
        if (i + 1 < ranges.size()) {
            // next is the next range's half-peak height. For range 1, 0.74 - 0.12 gives 0.62, so
            // the haze spans 0.50h to 0.72h.
            const double next = ranges[i + 1].base - ranges[i + 1].peak * 0.5;
            addHaze(canvas, h * (next - 0.12), h * (next + 0.1), haze, 0.16);
        }
    }
}

} // namespace

QImage paintMountainSunset(int width, int height)
{
    Canvas canvas(width, height);
    const double w = width;
    const double h = height;
    canvas.verticalGradient({{0.0, rgb(0x141b45)},
                             {0.25, rgb(0x3b2f6e)},
                             {0.45, rgb(0x9a4f86)},
                             {0.58, rgb(0xee7f5e)},
                             {0.68, rgb(0xffc77a)},
                             {1.0, rgb(0xffd99a)}});
    const double sunX = w * 0.63;
    const double sunY = h * 0.57;
    // The broad glow and the core go before the clouds, and the small bright disc after them, so
    // the sun shows in front of the clouds.
    canvas.glow(sunX, sunY, h * 0.35, rgb(0xff9a52), 0.45);
    canvas.glow(sunX, sunY, h * 0.09, rgb(0xffd48a), 0.7);
    addClouds(canvas, h * 0.12, h * 0.42, rgb(0xf4a3a8), 0.38, 11U);
    addClouds(canvas, h * 0.38, h * 0.52, rgb(0xffb48a), 0.3, 12U);
    canvas.glow(sunX, sunY, h * 0.035, rgb(0xfff4d6), 1.0);

    // Baselines grow from 0.66 to 1.04 and colours darken towards the viewer. The last baseline
    // sits below the picture, so that range's lowest part falls outside it.
    const std::vector<Range> ranges = {
        {0.66, 0.22, 0.22, rgb(0x8a5a8f), rgb(0xffb089), 21U},
        {0.74, 0.24, 0.3, rgb(0x5e3d72), rgb(0xf08a6a), 22U},
        {0.83, 0.26, 0.38, rgb(0x3a2652), rgb(0xc0607a), 23U},
        {0.93, 0.26, 0.5, rgb(0x1f1533), rgb(0x7a3a5e), 24U},
        {1.04, 0.24, 0.7, rgb(0x0e0a1a), rgb(0x40203a), 25U},
    };
    paintRanges(canvas, ranges, rgb(0xe89a86));
    return canvas.toImage(101U);
}

QImage paintSeaEvening(int width, int height)
{
    Canvas canvas(width, height);
    const double w = width;
    const double h = height;
    const double horizon = h * 0.6;
    canvas.verticalGradient({{0.0, rgb(0x27487c)},
                             {0.3, rgb(0x5d7fae)},
                             {0.5, rgb(0xd9a6a0)},
                             {0.6, rgb(0xffd3a0)},
                             {1.0, rgb(0xffd3a0)}});
    const double sunX = w * 0.42;
    const double sunY = horizon - h * 0.07;
    canvas.glow(sunX, sunY, h * 0.3, rgb(0xffa865), 0.4);
    addClouds(canvas, h * 0.08, h * 0.45, rgb(0xf7c6b8), 0.42, 31U);
    canvas.glow(sunX, sunY, h * 0.06, rgb(0xffe2b0), 0.8);
    canvas.glow(sunX, sunY, h * 0.025, rgb(0xfffbea), 1.0);

    // Far headland on the right.
    auto cliff = [&](int x) {
        // t is 0 at 0.68w and 1 at the right edge. Left of the headland, the line is 2h down,
        // below every row of the picture.
        const double t = (x - w * 0.68) / (w * 0.32);
        if (t < 0.0)
            return h * 2.0;
        // The headland rises over the first half of its width, then holds about 5 to 7 percent of
        // the height.
        const double rise = smoothStep(0.0, 0.5, t);
        return horizon - h * (0.05 * rise + 0.02 * rise * fractalNoise(x / (w * 0.03), 4, 33U));
    };
    canvas.fillBelow(cliff, [&](int, int, double) { return rgb(0x4a3d5c); });

    // The sea: reflecting the sky, darker towards the viewer, rippled.
    for (int y = static_cast<int>(horizon); y < height; ++y) {
        // depth is 0 at the horizon row and approaches 1 at the bottom.
        const double depth = (y - horizon) / (h - horizon);
        const Colour base = ramp({{0.0, rgb(0xe9b89a)}, {0.15, rgb(0x8b7d9c)}, {0.6, rgb(0x2c3f6b)}, {1.0, rgb(0x14213f)}}, depth);
        // Ripple scale grows from 2 to 42 with depth, so waves look larger nearer the viewer.
        const double waveScale = 2.0 + depth * 40.0;
        for (int x = 0; x < width; ++x) {
            const double ripple = fractalNoise(x / (waveScale * 6.0), y / waveScale * 2.2, 4, 34U);
            Colour c = scaled(base, 0.82 + 0.36 * ripple);
            // The sun's glittering path widens towards the viewer.
            const double spread = w * (0.015 + 0.12 * depth);
            const double across = (x - sunX) / spread;
            const double path = std::exp(-across * across);
            // Sparkle appears only where the ripple noise exceeds about 0.55, and it is strongest
            // inside the path.
            const double glitter = smoothStep(0.55, 0.8, ripple) * path;
            c = mixColour(c, rgb(0xffe6b8), clamp01(path * 0.35 + glitter * 0.9));
            // Assignment replaces the sky and glows under the horizon rather than blending with
            // them.
            canvas.at(x, y) = c;
        }
    }
    return canvas.toImage(102U);
}

QImage paintAurora(int width, int height)
{
    Canvas canvas(width, height);
    const double w = width;
    const double h = height;
    canvas.verticalGradient({{0.0, rgb(0x02030c)}, {0.45, rgb(0x061327)}, {0.72, rgb(0x0c2a3e)}, {1.0, rgb(0x0c2a3e)}});
    // Stars are kept above 0.78h, the top of the hills.
    addStars(canvas, h * 0.78, 0.0022, 41U);

    // Two curtains of light with fine vertical rays and a bright lower hem.
    struct Curtain {
        double centre;
        double sway;
        double tall;
        std::uint32_t seed;
        double strength;
    };
    const Curtain curtains[] = {{0.3, 0.12, 0.1, 42U, 0.9}, {0.5, 0.08, 0.07, 43U, 0.7}};
    for (const Curtain &curtain : curtains) {
        for (int x = 0; x < width; ++x) {
            // Each curtain's lower hem wanders up to sway * h around its centre and slopes 0.1h
            // down from left to right.
            const double bottom = h * (curtain.centre + curtain.sway * (fractalNoise(x / (w * 0.3), 3, curtain.seed) - 0.5) * 2.0)
                                  + (x / w) * h * 0.1;
            // Noise with a 7-pixel period makes the fine vertical rays; fold varies both
            // brightness and height.
            const double rays = 0.3 + 0.7 * fractalNoise(x / 7.0, 3, curtain.seed + 5U);
            const double fold = smoothStep(0.25, 0.75, fractalNoise(x / (w * 0.15), 3, curtain.seed + 9U));
            const double tall = h * curtain.tall * (0.5 + fold);
            // Light spans from four heights above the hem to 0.02h below it, clamped to the
            // picture's rows.
            const int yTop = std::max(0, static_cast<int>(bottom - tall * 4.0));
            const int yBottom = std::min(height - 1, static_cast<int>(bottom + h * 0.02));
            for (int y = yTop; y <= yBottom; ++y) {
                const double above = bottom - y;
                // Above the hem, light decays over tall, with an extra bright band in the lowest 1
                // percent of the height. Below the hem, it falls off in a narrow Gaussian.
                double intensity = above >= 0.0 ? std::exp(-above / tall) * (0.6 + 0.4 * std::exp(-above / (h * 0.01)))
                                                : std::exp(-(above * above) / (h * h * 0.00004));
                intensity *= rays * (0.15 + 0.85 * fold) * curtain.strength;
                const double height01 = clamp01(above / (tall * 3.0));
                // Colour moves from pale green at the hem to purple at three heights up.
                const Colour colour = ramp({{0.0, rgb(0x7dffc4)}, {0.3, rgb(0x2fe08a)}, {0.7, rgb(0x2f8fb0)}, {1.0, rgb(0x9a4ad0)}}, height01);
                // Light is added, so overlapping curtains brighten each other.
                canvas.addLight(x, y, colour, intensity);
            }
        }
    }

    // Snowy hills lit green by the sky.
    auto hills = [&](int x) { return h * (0.78 - 0.07 * fractalNoise(x / (w * 0.5), 3, 44U)); };
    canvas.fillBelow(hills, [&](int x, int, double depth) {
        const double shade = fractalNoise(x / (w * 0.05), depth / (h * 0.02), 4, 45U);
        return mixColour(rgb(0x8fc7bd), rgb(0x2d4a63), clamp01(depth / (h * 0.25) + 0.2 * shade));
    });

    // Spruces from far to near, each standing on the snow; nearer ones darker.
    Random random(46U);
    struct Tree {
        double x;
        double near;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < 70; ++i)
        trees.push_back({random.range(-0.05, 1.05) * w, random.uniform()});
    // Sorting by near paints far trees first, so nearer ones cover them.
    std::sort(trees.begin(), trees.end(), [](const Tree &a, const Tree &b) { return a.near < b.near; });
    for (const Tree &tree : trees) {
        // Trees range from 0.04h to 0.16h tall, and nearer ones stand lower on the snow.
        const double tall = h * (0.04 + 0.12 * tree.near);
        const double half = tall * 0.21;
        // x is clamped for the hills lookup because trees are scattered from -0.05w to 1.05w.
        const double foot = hills(static_cast<int>(std::clamp(tree.x, 0.0, w - 1.0))) + h * (0.005 + 0.15 * tree.near);
        const Colour colour = mixColour(rgb(0x24404f), rgb(0x040a10), tree.near);
        for (int x = static_cast<int>(tree.x - half) - 1; x <= static_cast<int>(tree.x + half) + 1; ++x) {
            const double dx = std::fabs(x + 0.5 - tree.x) / half;
            if (dx >= 1.0)
                continue;
            // A sawtooth of 5 steps, each up to 0.07 tall, notches the triangle into tiers.
            const double tier = std::fmod((1.0 - dx) * 5.0, 1.0) * 0.07;
            const double top = foot - tall * (1.0 - dx) + tall * tier;
            // The alpha clamp01(y + 1 - top) covers the partly filled top pixel, which antialiases
            // the outline.
            for (int y = std::max(0, static_cast<int>(top)); y < std::min(height, static_cast<int>(foot)); ++y)
                canvas.blend(x, y, colour, clamp01(y + 1.0 - top));
        }
    }
    // A near snowbank around 0.9h is painted last, over the tree feet.
    auto bank = [&](int x) { return h * (0.93 - 0.03 * fractalNoise(x / (w * 0.4), 3, 47U)); };
    canvas.fillBelow(bank, [&](int x, int, double depth) {
        const double shade = fractalNoise(x / (w * 0.08), depth / (h * 0.01), 3, 48U);
        return mixColour(rgb(0x6fa8a8), rgb(0x1a2c40), clamp01(depth / (h * 0.08) + 0.15 * shade));
    });
    return canvas.toImage(103U);
}

QImage paintDawnHills(int width, int height)
{
    Canvas canvas(width, height);
    const double w = width;
    const double h = height;
    canvas.verticalGradient({{0.0, rgb(0x5b8fd0)}, {0.3, rgb(0xa5c0e6)}, {0.46, rgb(0xf3c9c1)}, {0.56, rgb(0xffdca0)}, {1.0, rgb(0xffe8b8)}});
    const double sunX = w * 0.68;
    const double sunY = h * 0.44;
    canvas.glow(sunX, sunY, h * 0.45, rgb(0xffc278), 0.4);
    addClouds(canvas, h * 0.04, h * 0.36, rgb(0xfff1ea), 0.42, 51U);
    canvas.glow(sunX, sunY, h * 0.09, rgb(0xffe6b0), 0.6);
    canvas.glow(sunX, sunY, h * 0.035, rgb(0xfffae8), 1.0);

    struct Hill {
        double base;
        double amplitude;
        double scale;
        Colour colour;
        std::uint32_t seed;
    };
    // Five hills from far to near, each lower, taller and darker.
    const Hill hills[] = {
        {0.58, 0.1, 0.12, rgb(0x9fb3c4), 52U},
        {0.66, 0.12, 0.14, rgb(0x7f9f8a), 53U},
        {0.76, 0.14, 0.16, rgb(0x5a8a55), 54U},
        {0.87, 0.16, 0.2, rgb(0x3c6c36), 55U},
        {1.0, 0.18, 0.24, rgb(0x24501f), 56U},
    };
    for (std::size_t i = 0; i < std::size(hills); ++i) {
        const Hill &hill = hills[i];
        auto top = [&](int x) { return h * (hill.base - hill.amplitude * fractalNoise(x / (w * hill.scale), 3, hill.seed)); };
        canvas.fillBelow(top, [&](int x, int, double depth) {
            // lit gives a 25 percent warm rim at the crest, fading over 2.5 percent of the height;
            // shade darkens by up to 12 percent over 0.25h.
            const double lit = std::exp(-depth / (h * 0.025)) * 0.25;
            const double texture = fractalNoise(x / 140.0, depth / 60.0, 3, hill.seed + 3U);
            const double shade = smoothStep(0.0, h * 0.25, depth) * 0.12;
            return mixColour(scaled(hill.colour, 0.97 + 0.06 * texture - shade), rgb(0xffe0a0), lit);
        });
        // The haze sits from 0.16 to 0.02 above the next hill's base; for hill 0 that is 0.50h to
        // 0.64h.
        if (i + 1 < std::size(hills))
            addHaze(canvas, h * (hills[i + 1].base - 0.16), h * (hills[i + 1].base - 0.02), rgb(0xf6e3cf), 0.16);
    }
    return canvas.toImage(104U);
}

QImage paintStarryLake(int width, int height)
{
    Canvas canvas(width, height);
    const double w = width;
    const double h = height;
    const double shore = h * 0.62;
    canvas.verticalGradient({{0.0, rgb(0x04060f)}, {0.4, rgb(0x0b1630)}, {0.62, rgb(0x253a5e)}, {1.0, rgb(0x253a5e)}});

    // The band of the galaxy runs diagonally across the sky.
    for (int y = 0; y < static_cast<int>(shore); ++y) {
        for (int x = 0; x < width; ++x) {
            // Coordinates are rotated 0.5 radians about (0.5w, 0.3h); v measures the distance
            // across the galaxy band.
            const double u = (x - w * 0.5) * std::cos(0.5) + (y - h * 0.3) * std::sin(0.5);
            const double v = -(x - w * 0.5) * std::sin(0.5) + (y - h * 0.3) * std::cos(0.5);
            const double band = std::exp(-(v * v) / (h * h * 0.012));
            const double clouds = fractalNoise(u / (w * 0.08), v / (h * 0.05), 6, 61U);
            // Dust lanes darken by up to 70 percent where the second noise exceeds 0.55 to 0.75.
            const double dust = smoothStep(0.55, 0.75, fractalNoise(u / (w * 0.05), v / (h * 0.02), 5, 62U));
            const double light = band * clouds * (1.0 - 0.7 * dust) * 0.55;
            canvas.addLight(x, y, mixColour(rgb(0xcab8ff), rgb(0xffe1c4), clouds), light);
        }
    }
    addStars(canvas, shore, 0.003, 63U);
    // A small bright glow and a wide bluish halo make a moon near the upper left.
    canvas.glow(w * 0.18, h * 0.16, h * 0.03, rgb(0xfff6df), 0.9);
    canvas.glow(w * 0.18, h * 0.16, h * 0.15, rgb(0x8fa8d8), 0.25);

    // Dark mountains on the far shore.
    auto ridge = [&](int x) { return shore - h * 0.22 * mountainRidge(x, w * 0.35, 64U) + h * 0.02; };
    // The ridge is lowered by 0.02h so its base sits below the shore line.
    canvas.fillBelow(ridge, [&](int x, int, double depth) {
        return scaled(rgb(0x101a2c), 0.85 + 0.3 * fractalNoise(x / 30.0, depth / 30.0, 3, 65U));
    });
    // A thin strip of dark woods rises up to 3.5 percent of the height above the shore.
    auto woods = [&](int x) { return shore - h * 0.035 * (0.4 + 0.6 * fractalNoise(x / 11.0, 3, 66U)); };
    canvas.fillBelow(woods, [](int, int, double) { return rgb(0x050a12); });

    // The lake mirrors the sky with slow ripples.
    const int lakeTop = static_cast<int>(shore);
    // Rows are mirrored about the shore: row shore + 10 reads row shore - 10, shifted by a ripple
    // that grows from 4 to 34 pixels with depth. The reflection is darkened to 72 percent, then
    // mixed 15 to 65 percent towards dark blue.
    for (int y = lakeTop; y < height; ++y) {
        const double depth = (y - shore) / (h - shore);
        for (int x = 0; x < width; ++x) {
            const double ripple = (fractalNoise(x / (w * 0.2), y / (3.0 + depth * 25.0), 3, 67U) - 0.5) * (4.0 + depth * 30.0);
            // Sources are clamped above lakeTop and the loop writes only from lakeTop down, so the
            // reflection never reads water pixels.
            const int sourceY = std::clamp(static_cast<int>(2.0 * shore - y + ripple), 0, lakeTop - 1);
            const int sourceX = std::clamp(static_cast<int>(x + ripple * 0.5), 0, width - 1);
            const Colour mirrored = canvas.at(sourceX, sourceY);
            canvas.at(x, y) = mixColour(scaled(mirrored, 0.72), rgb(0x050b16), 0.15 + 0.5 * depth);
        }
    }
    return canvas.toImage(105U);
}

} // namespace tolvan
