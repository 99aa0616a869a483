#include "platform/lists/PieceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// A value large enough that a piece holds only 64 of them, so that a few thousand values make
// many pieces whose rings wrap at every place.
struct Wide {
    std::int32_t Value;
    std::array<char, 60> Padding{};
    bool operator==(const Wide& other) const { return Value == other.Value; }
};

template <class T>
std::vector<T> Values(const PieceList<T>& list)
{
    std::vector<T> values;
    list.ForEach([&](const T& value) { values.push_back(value); });
    return values;
}

// Random insertions and deletions against a plain vector, growing to many pieces, then shrinking
// to none and growing again: values shift within pieces and pass from piece to piece both ways.
template <class T, class Make>
void ExpectSameAsVector(Make make, std::size_t largest)
{
    PieceList<T> list;
    std::vector<T> model;
    std::mt19937 random(7);
    const auto step = [&](unsigned deletionsInFour) {
        if (!model.empty() && random() % 4 < deletionsInFour) {
            const auto at = random() % model.size();
            ASSERT_EQ(list.Erase(static_cast<int>(at)), model[at]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            const auto at = random() % (model.size() + 1);
            const T value = make(static_cast<std::int32_t>(random() % 1000000));
            list.Insert(static_cast<int>(at), value);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), value);
        }
    };
    const auto expectSame = [&] {
        ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
        ASSERT_EQ(Values(list), model);
        for (std::size_t i = 0; i < model.size(); i += 7)
            ASSERT_EQ(list[static_cast<int>(i)], model[i]) << i;
    };
    for (int round = 0; round < 2; ++round) {
        while (model.size() < largest)
            step(1);
        expectSame();
        while (model.size() > largest / 10)
            step(3);
        expectSame();
        while (!model.empty())
            step(3);
        expectSame();
    }
    // At the front and at the back only, where the rings turn one way only.
    for (std::int32_t i = 0; i < 300; ++i) {
        list.Insert(0, make(i));
        list.Insert(list.Count(), make(-i));
    }
    for (std::int32_t i = 299; i >= 0; --i) {
        ASSERT_EQ(list.Erase(0), make(i));
        ASSERT_EQ(list.Erase(list.Count() - 1), make(-i));
    }
    EXPECT_EQ(list.Count(), 0);
}

} // namespace

TEST(PieceList, InsertAndEraseAnywhereKeepTheOrder)
{
    ExpectSameAsVector<Wide>([](std::int32_t value) { return Wide{value}; }, 3000);
    ExpectSameAsVector<std::uint16_t>([](std::int32_t value) { return static_cast<std::uint16_t>(value); }, 20000);
}

// The textbook bisection, call by call, on lists spanning one piece and many; each probe after
// the first looks at a value announced ahead of it.
TEST(PieceList, PartitionPointProbesAsTheTextbookBinarySearch)
{
    for (const int count : {0, 1, 2, 63, 64, 65, 1000}) {
        SCOPED_TRACE(count);
        PieceList<Wide> list;
        for (int i = 0; i < count; ++i)
            list.Insert(i, Wide{2 * i});
        for (int sought = -1; sought <= 2 * count; ++sought) {
            std::vector<std::int32_t> probes;
            std::vector<std::int32_t> announced;   // by ahead just before the probe
            std::vector<std::int32_t> mayComeNext; // by ahead just before the probe before
            const int found = list.PartitionPoint(
                [&](const Wide& value) {
                    if (!probes.empty()) {
                        EXPECT_NE(std::find(mayComeNext.begin(), mayComeNext.end(), value.Value), mayComeNext.end());
                    }
                    mayComeNext = std::move(announced);
                    announced.clear();
                    probes.push_back(value.Value);
                    return value.Value < sought;
                },
                [&](const Wide& value) { announced.push_back(value.Value); });
            std::vector<std::int32_t> expected;
            int lo = 0;
            int hi = count - 1;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                expected.push_back(2 * mid);
                if (2 * mid < sought)
                    lo = mid + 1;
                else
                    hi = mid - 1;
            }
            ASSERT_EQ(probes, expected) << sought;
            ASSERT_EQ(found, lo) << sought;
        }
    }
}
