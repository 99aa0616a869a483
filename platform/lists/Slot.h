#pragma once
// An item's number in a list of at most TStrings::MaxCount items, in 16 bits: what a piece list
// holds to lead to an item (its place in the items' own storage), so that the values an
// insertion shifts are small.

#include <cstdint>

using Slot = std::uint16_t;
