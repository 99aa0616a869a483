#pragma once
// The sorting list box's binary insertion: each item in turn is placed into a temporary list
// that is in final order so far, at the place a binary search finds; the temporary list's order
// at the end is the items' new order. The list holds only small values that lead to the items.

#include "platform/lists/PieceList.h"

#include <cstdint>

// An item's index in the list before the sort: what the temporary list holds of an item, or
// leads to.
using Slot = std::uint16_t;

// The binary search over the items placed so far (the temporary list, in final order so far),
// then the insertion there: a new item goes in front of every placed item that compares equal
// to it. compare(placed) is the comparison of a placed item, the first argument, with the item
// being placed; ahead(placed) has what the placed item leads to fetched from memory (see
// PieceList::PartitionPoint). The search probes the midpoint (lo + hi) / 2 of the whole sum,
// which with up to 32,767 items is at most 65,532.
template <class Placed, class Compare, class Ahead>
void PlaceInOrder(PieceList<Placed>& placed, const Placed& item, Compare compare, Ahead ahead)
{
    placed.Insert(placed.PartitionPoint([&](const Placed& other) { return compare(other) < 0; }, ahead), item);
}
