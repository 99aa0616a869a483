// PieceList, the ring of pieces the string lists keep: inserts, erases and shifts keep the order.
#include "platform/lists/PieceList.h"

#include <gtest/gtest.h>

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

// Inserting and erasing at every place of a list that fills its pieces exactly, is one value
// past a piece's edge, or one short of it, while each piece's ring starts at every position:
// the values that shift wrap round the ring's end on either side of the place, and pass over
// each piece's edge.
TEST(PieceList, ShiftsAcrossTheRingsEndAndThePiecesEdges)
{
    constexpr int PieceValues = 64; // of Wide
    for (const int count : {PieceValues - 1, PieceValues, PieceValues + 1, 2 * PieceValues, 2 * PieceValues + 1}) {
        for (int turn = 0; turn < PieceValues; ++turn) {
            SCOPED_TRACE(testing::Message() << count << " values, rings turned " << turn);
            PieceList<Wide> list;
            std::vector<Wide> model;
            for (int i = 0; i < count; ++i) {
                list.Insert(i, Wide{i});
                model.push_back(Wide{i});
            }
            // Each insertion at the front and erasure at the back turns every ring by one.
            for (int i = 0; i < turn; ++i) {
                list.Insert(0, list.Erase(count - 1));
                model.insert(model.begin(), model.back());
                model.pop_back();
            }
            for (int at = 0; at <= count; ++at) {
                list.Insert(at, Wide{-1});
                model.insert(model.begin() + at, Wide{-1});
                ASSERT_EQ(Values(list), model) << "inserted at " << at;
                ASSERT_EQ(list.Erase(at), Wide{-1});
                model.erase(model.begin() + at);
                ASSERT_EQ(Values(list), model) << "erased at " << at;
            }
        }
    }
}
