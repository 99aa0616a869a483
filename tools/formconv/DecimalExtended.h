#pragma once
// Decimal numbers written out in text, converted exactly to the 80-bit extended format
// (Extended.h): the nearest extended value, ties to even, whatever the host's long double is.

#include "platform/forms/Extended.h"

#include <optional>
#include <string_view>

// Text of the form [-]digits[.digits][(e|E)[+|-]digits]; nothing when it is not such a
// number or its value is beyond the normal range of the format.
std::optional<TExtendedBytes> DecimalToExtended(std::string_view text);
