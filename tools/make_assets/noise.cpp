/*
 * Provides seeded, reproducible random numbers and value noise. A 64-bit mixing function scrambles
 * the seed into Random's xorshift state and also hashes lattice coordinates. toUnit turns the top
 * 53 bits of a number into a double in [0, 1). Value noise interpolates those lattice hashes
 * smoothly, and fractal noise sums octaves of it, each octave with its own derived seed.
 */
#include "noise.h"

#include <cmath>

namespace tolvan {

namespace {

// Stateless scrambler: equal inputs always give equal outputs, which makes it usable both for
// seeding and as a coordinate hash.
std::uint64_t mix(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Quintic fade 6t^5 - 15t^4 + 10t^3. It maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope and
// curvature at both ends, so the noise shows no creases at lattice lines.
double smooth(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double toUnit(std::uint64_t bits)
{
    // Keeps the high 53 bits and divides by 2^53, so every result is exactly representable and
    // strictly below 1.
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace

// ORing in 1 keeps the state nonzero; an xorshift state of zero would stay zero forever.
Random::Random(std::uint64_t seed) : state_(mix(seed) | 1U) {}

std::uint64_t Random::next()
{
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dULL;
}

double Random::uniform()
{
    return toUnit(next());
}

double Random::range(double low, double high)
{
    return low + (high - low) * uniform();
}

int Random::below(int count)
{
    // uniform() is below 1, so a positive count gives 0..count-1. For example, count 5 with 0.99
    // gives 4.
    return static_cast<int>(uniform() * count);
}

double latticeValue(std::int64_t x, std::int64_t y, std::uint32_t seed)
{
    // Negative coordinates wrap to large unsigned values, so they still hash to distinct points.
    const auto ux = static_cast<std::uint64_t>(x);
    const auto uy = static_cast<std::uint64_t>(y);
    return toUnit(mix(ux * 0x8cb92ba72f3d8dd7ULL ^ mix(uy + (static_cast<std::uint64_t>(seed) << 32))));
}

double valueNoise(double x, std::uint32_t seed)
{
    // floor rather than truncation keeps negatives right: x = -0.3 gives cell -1 and fraction 0.7.
    const double fx = std::floor(x);
    const auto ix = static_cast<std::int64_t>(fx);
    const double t = smooth(x - fx);
    const double a = latticeValue(ix, 0, seed);
    const double b = latticeValue(ix + 1, 0, seed);
    return a + (b - a) * t;
}

double valueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double a = latticeValue(ix, iy, seed);
    const double b = latticeValue(ix + 1, iy, seed);
    const double c = latticeValue(ix, iy + 1, seed);
    const double d = latticeValue(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(double x, int octaves, std::uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 0.5;
    double total = 0.0;
    // Amplitudes run 0.5, 0.25 and so on, with frequency scaled by 2.03 each step, and the seed
    // shifted by 101 per octave so the octaves do not share lattices. With 3 octaves the total is
    // 0.875, and dividing by it keeps the sum in [0, 1).
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * valueNoise(x, seed + static_cast<std::uint32_t>(octave) * 101U);
        total += amplitude;
        x *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

double fractalNoise(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * valueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101U);
        total += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

} // namespace tolvan
