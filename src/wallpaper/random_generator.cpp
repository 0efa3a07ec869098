/*
 * A process-wide random generator, seeded once, whose draws step a linear congruential seed and
 * scale it into a range.
 */
#include "wallpaper/random_generator.h"

#include <chrono>
#include <random>

namespace tolvan {

RandomGenerator &RandomGenerator::shared()
{
    // As a function-local static it is seeded only on the first call, and that initialisation is
    // thread-safe.
    static RandomGenerator generator(entropySeed());
    return generator;
}

std::uint32_t RandomGenerator::draw(std::uint32_t bound)
{
    if (bound < 1)
        bound = 1;
    seed_ = seed_ * 134775813u + 1u;
    // For a 32-bit seed, the top 32 bits of seed times bound fall in 0..bound-1: seed 2^31 with
    // bound 10 gives 5, and bound 0 (raised to 1) gives 0.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * bound) >> 32);
}

std::uint32_t entropySeed()
{
    try {
        std::random_device device;
        return static_cast<std::uint32_t>(device());
    } catch (const std::exception &) {
        // No entropy device: the clock still keeps runs apart.
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count()
            ^ std::chrono::system_clock::now().time_since_epoch().count();
        // Folding the high half into the low half keeps bits that a plain 32-bit cast would drop.
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(ticks) >> 32));
    }
}

} // namespace tolvan
