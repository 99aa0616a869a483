/*
 * Takes the sign, exponent and significand out of the ten bytes, scales them as a long double and
 * narrows to double only at the end.
 */
#include "platform/forms/Extended.h"

#include <cmath>
#include <limits>

double ExtendedToDouble(const TExtendedBytes& bytes)
{
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[static_cast<std::size_t>(i)];
    const int exponentAndSign = bytes[8] | (bytes[9] << 8);
    const bool negative = exponentAndSign & 0x8000;
    const int exponent = exponentAndSign & 0x7FFF;

    long double magnitude;
    if (exponent == 0x7FFF) {
        const bool infinite = (significand << 1) == 0;
        magnitude =
            infinite ? std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Zero and denormals have exponent 0 but scale as exponent 1.
        const int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        // The significand counts as an integer, hence the extra 63: for 1.0 it is 2^63 with
        // exponent 16383, so scale is -63.
        magnitude = std::ldexp(static_cast<long double>(significand), scale);
    }
    return static_cast<double>(negative ? -magnitude : magnitude);
}
