#pragma once
// The binary insertion that the sorting list box does with an event, written out plainly: the
// model that the list box's order, its calls of the event and its search are held against.

#include <cstddef>
#include <vector>

// The textbook binary search for an item's place among count placed ones: lo = 0, hi = count - 1,
// and while lo <= hi, comesBefore(mid) for mid = (lo + hi) / 2, whether the placed item at mid
// comes before the one being placed; then lo = mid + 1 if it does, else hi = mid - 1. The place
// is lo.
template <class ComesBefore>
int BinarySearchPlace(int count, ComesBefore comesBefore)
{
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (comesBefore(mid))
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return lo;
}

// Items 0 to count - 1 in turn, each placed in front of every placed item that does not come
// before it: compare(placed, item) is the comparison (its sign) of a placed item, the first
// argument, with the item being placed. Item i afterwards is the one that was at the result's [i].
template <class Compare>
std::vector<int> BinaryInsertionOrder(int count, Compare compare)
{
    std::vector<int> placed;
    for (int item = 0; item < count; ++item) {
        const int place = BinarySearchPlace(static_cast<int>(placed.size()), [&](int mid) {
            return compare(placed[static_cast<std::size_t>(mid)], item) < 0;
        });
        placed.insert(placed.begin() + place, item);
    }
    return placed;
}
