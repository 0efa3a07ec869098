#pragma once

#include <cstdint>

namespace tolvan {

// The 32-bit linear congruential generator that picks random pictures.
// A draw below n replaces the seed by seed * 134775813 + 1 (mod 2^32) and returns
// the upper 32 bits of the 64-bit product seed * n, a number from 0 to n - 1.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) : seed_(seed) {}

    // The generator shared by the whole process, seeded once from the system's
    // entropy source on first use, so that runs do not repeat each other.
    static RandomGenerator &shared();

    std::uint32_t seed() const { return seed_; }
    void setSeed(std::uint32_t seed) { seed_ = seed; }

    // A number from 0 to bound - 1; a bound below 1 is taken as 1 (the result is 0).
    std::uint32_t draw(std::uint32_t bound);

private:
    std::uint32_t seed_;
};

// A seed from the system's entropy source.
std::uint32_t entropySeed();

} // namespace tolvan
