#pragma once
// The order of keyed texts by their keys in a KeyBlock: most steps move numbers that hold the
// next bytes of a key above the text's slot, and read no text. A short list's numbers hold 14
// bytes and are sorted by comparing; a long list's hold six, and a long run of them is sorted by
// their bytes (a radix sort, a pass for each byte in which the run differs). Numbers whose bytes
// agree are ordered again by the bytes after them, until their keys end. Only texts whose keys
// are the same are ordered by the texts themselves. So a sort reads each key a few times in
// order, rather than reaching the texts in the order a binary search probes them. Why, and the
// figures that chose the sizes: doc/sorting.md.

#include "component/EqualKeyOrder.h"
#include "component/KeyBlock.h"

#include <span>
#include <vector>

// Appends slots to order, sorted by their keys in block; slots of the same key by sameKey.
void AppendInKeyOrder(std::span<const int> slots, const KeyBlock& block, EqualKeyOrder& sameKey,
                      std::vector<int>& order);
