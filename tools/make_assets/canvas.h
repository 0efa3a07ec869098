#pragma once

#include <QImage>

#include <cstdint>
#include <initializer_list>
#include <vector>

// A floating-point RGB canvas for the painted scenes: layers are blended in
// full precision and only the final picture is quantised (with a fine,
// deterministic dither so that wide sky gradients show no bands).

namespace tolvan {

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

Colour rgb(int hex);
Colour mixColour(const Colour &a, const Colour &b, double t);
Colour scaled(const Colour &c, double factor);
Colour added(const Colour &a, const Colour &b);

// A colour ramp: stops at positions 0..1, interpolated linearly.
struct Stop {
    double at;
    Colour colour;
};
Colour ramp(const std::vector<Stop> &stops, double t);

double clamp01(double v);
double smoothStep(double edge0, double edge1, double x);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    Colour &at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }
    const Colour &at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }

    // Blends colour over the pixel with the given opacity (0..1); out-of-range is ignored.
    void blend(int x, int y, const Colour &colour, double opacity);
    // Adds light to the pixel (glows, stars, aurora).
    void addLight(int x, int y, const Colour &colour, double amount);

    // Fills every row with the ramp, top (0) to bottom (1).
    void verticalGradient(const std::vector<Stop> &stops);
    // A soft round glow around (cx, cy).
    void glow(double cx, double cy, double radius, const Colour &colour, double strength);
    // Fills below the curve top(x) from that curve to the bottom, with anti-aliased edge.
    template <typename TopFn, typename ColourFn>
    void fillBelow(TopFn top, ColourFn colourAt)
    {
        for (int x = 0; x < width_; ++x) {
            const double edge = top(x);
            const int first = edge < 0.0 ? 0 : static_cast<int>(edge);
            for (int y = first; y < height_; ++y) {
                const double cover = clamp01(static_cast<double>(y) + 1.0 - edge);
                if (cover > 0.0)
                    blend(x, y, colourAt(x, y, static_cast<double>(y) - edge), cover);
            }
        }
    }

    // Quantises to an opaque 32-bit image with a deterministic dither.
    QImage toImage(std::uint32_t ditherSeed) const;

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

} // namespace tolvan
