/*
 * Integer helpers that round instead of truncating: a multiply-then-divide with a 64-bit
 * intermediate, and rounding of a long double with halves going to the even neighbour.
 */
#include "core/arithmetic.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tolvan {

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // Working on magnitudes lets one rounding rule serve every sign: a=-7, b=1, c=2 gives
    // magnitude 7, (7+1)/2 = 4, and the result -4.
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(c < 0 ? -static_cast<std::int64_t>(c) : c);
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return -1;
    const auto result = static_cast<std::int32_t>(rounded);
    return negative ? -result : result;
}

std::int64_t bankersRound(long double value)
{
    const long double floor = std::floor(value);
    const long double fraction = value - floor;
    auto whole = static_cast<std::int64_t>(floor);
    // Exact halves go to the even neighbour: 2.5 has floor 2, which is even, and stays 2; 3.5
    // becomes 4; -2.5 has floor -3, which is odd, and becomes -2.
    if (fraction > 0.5L || (fraction == 0.5L && (whole % 2 != 0)))
        ++whole;
    return whole;
}

} // namespace tolvan
