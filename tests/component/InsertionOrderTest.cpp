// The binary insertion's partition point, probing exactly as the textbook binary search does.
#include "component/InsertionOrder.h"

#include "tests/support/BinaryInsertion.h"

#include <gtest/gtest.h>

#include <vector>

// Call by call as the textbook binary search, on lists within one piece and over many, for
// every place a value may go.
TEST(InsertionOrder, PartitionPointProbesAsTheTextbookBinarySearch)
{
    for (const int count : {0, 1, 2, 3, 2047, 2048, 2049, 5000}) {
        SCOPED_TRACE(count);
        PieceList<Slot> list;
        for (int i = 0; i < count; ++i)
            list.Insert(i, static_cast<Slot>(2 * i));
        for (int sought = -1; sought <= 2 * count; ++sought) {
            std::vector<int> probes;
            const int found = PartitionPoint(
                list,
                [&](Slot value) {
                    probes.push_back(value);
                    return value < sought;
                },
                [](Slot) {});
            std::vector<int> expected;
            const int place = BinarySearchPlace(count, [&](int mid) {
                expected.push_back(2 * mid);
                return 2 * mid < sought;
            });
            ASSERT_EQ(probes, expected) << sought;
            ASSERT_EQ(found, place) << sought;
        }
    }
}
