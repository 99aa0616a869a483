#pragma once
// How many items ahead a loop over items in an order of its own asks for the item it will reach
// to be fetched from memory.

#include <cstddef>

inline constexpr std::size_t FetchAhead = 8;
