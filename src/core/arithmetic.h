#pragma once

#include <cstdint>

namespace tolvan {

// a * b / c with a 64-bit intermediate, rounded to the nearest integer with halves
// away from zero; -1 when c is 0 or the result does not fit 32 bits.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// Rounds to the nearest integer, halves to the even neighbour.
std::int64_t bankersRound(long double value);

} // namespace tolvan
