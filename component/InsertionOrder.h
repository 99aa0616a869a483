#pragma once
// The sorting list box's binary insertion: each item in turn is placed into a temporary list
// that is in final order so far, at the place a binary search finds; the temporary list's order
// at the end is the items' new order. The list holds only the items' slots (platform/lists/Slot.h),
// each an item's index in the list before the sort. Why the search fetches ahead, and what it
// must keep: doc/sorting.md.

#include "platform/lists/PieceList.h"
#include "platform/lists/Slot.h"

#include <cstddef>

// The first index of placed whose value does not satisfy pred, where every value that satisfies
// it comes before every value that does not (Count() when all do). It probes as the textbook
// binary search does, and in no other way: lo = 0, hi = Count() - 1, and while lo <= hi, pred
// of the value at mid = (lo + hi) / 2, then lo = mid + 1 if it holds, else hi = mid - 1. So a
// caller may count on the exact sequence of calls.
//
// Before each probe, ahead(value) is called with each value that the probe after it may look
// at, so that a caller whose values lead elsewhere in memory can have that fetched meanwhile:
// a binary search waits on memory at every probe otherwise, one probe deciding the next. Both
// of those values are read then, so that the next probe starts from one at hand as soon as
// pred has answered.
template <class T, class Pred, class Ahead>
int PartitionPoint(const PieceList<T>& placed, Pred pred, Ahead ahead)
{
    const int count = placed.Count();
    if (count == 0)
        return 0;
    const auto valueAt = [&placed](std::size_t index) { return placed[static_cast<int>(index)]; };
    // Unsigned, as every index here is one of the list's: halving needs no sign.
    std::size_t lo = 0;
    std::size_t hi = static_cast<std::size_t>(count) - 1;
    std::size_t mid = hi / 2;
    T value = valueAt(mid);
    for (;;) {
        T belowValue{};
        T aboveValue{};
        if (lo < mid)
            ahead(belowValue = valueAt((lo + mid - 1) / 2));
        if (mid < hi)
            ahead(aboveValue = valueAt((mid + 1 + hi) / 2));
        if (pred(value)) {
            if (mid == hi)
                return static_cast<int>(mid + 1);
            lo = mid + 1;
            value = aboveValue;
        } else {
            if (mid == lo)
                return static_cast<int>(lo);
            hi = mid - 1;
            value = belowValue;
        }
        mid = (lo + hi) / 2;
    }
}

// The binary search over the items placed so far (the temporary list, in final order so far),
// then the insertion there: a new item goes in front of every placed item that compares equal
// to it. compare(placed) is the comparison of a placed item, the first argument, with the item
// being placed; ahead(placed) has what the placed item leads to fetched from memory (see
// PartitionPoint). The search probes the midpoint (lo + hi) / 2 of the whole sum, which with up
// to 32,767 items is at most 65,532.
template <class Placed, class Compare, class Ahead>
void PlaceInOrder(PieceList<Placed>& placed, const Placed& item, Compare compare, Ahead ahead)
{
    const auto comesBefore = [&](const Placed& other) { return compare(other) < 0; };
    placed.Insert(PartitionPoint(placed, comesBefore, ahead), item);
}
