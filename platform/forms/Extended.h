#pragma once
// The 80-bit extended-precision floating-point format (10 bytes, low byte first: 64-bit
// significand with an explicit integer bit, then 15-bit biased exponent and sign), in which
// stored form descriptions keep real numbers.

#include <array>
#include <cstdint>

using TExtendedBytes = std::array<std::uint8_t, 10>;

// The value rounded to the nearest double.
double ExtendedToDouble(const TExtendedBytes& bytes);
