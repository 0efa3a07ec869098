#pragma once

#include <cstdint>

// Deterministic randomness for the generated pictures: the same seed gives the
// same numbers on every build, independent of the standard library's engines.

namespace tolvan {

// A small, fast generator (xorshift64*). Never seeded from the clock.
class Random {
public:
    explicit Random(std::uint64_t seed);
    std::uint64_t next();
    double uniform();                          // [0, 1)
    double range(double low, double high);     // [low, high)
    int below(int count);                      // 0 .. count-1

private:
    std::uint64_t state_;
};

// Hash of a lattice point to [0, 1).
double latticeValue(std::int64_t x, std::int64_t y, std::uint32_t seed);

// Smooth value noise in [0, 1), 1-D and 2-D.
double valueNoise(double x, std::uint32_t seed);
double valueNoise(double x, double y, std::uint32_t seed);

// Fractal sums of value noise in [0, 1): octaves of halving amplitude and doubling frequency.
double fractalNoise(double x, int octaves, std::uint32_t seed);
double fractalNoise(double x, double y, int octaves, std::uint32_t seed);

} // namespace tolvan
