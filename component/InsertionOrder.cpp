#include "component/InsertionOrder.h"

#include "platform/lists/FetchAhead.h"
#include "platform/text/Lstrcmp.h"

#include <cstring>

// The empty event's order compares a copy of the texts in one block rather than the items' texts
// wherever each was allocated: a binary search reaches the texts in an order the processor cannot
// foresee, and texts that lie together are fewer fetches from memory.

namespace {

// The empty event's texts copied into one block, so that a comparison reads texts that lie
// together rather than wherever each item's text was allocated. An entry is the item's slot and
// the text's length, then the text, zero-terminated; it is named by where it starts in the block,
// which is all that the temporary list holds of an item.
class TextBlock {
public:
    // Each item text is read once; the next few are fetched from memory meanwhile, which the
    // processor cannot foresee, the texts lying wherever they were allocated.
    explicit TextBlock(const TStrings& items)
    {
        const int count = items.Count();
        std::size_t bytes = 0;
        for (int i = 0; i < count; ++i)
            bytes += sizeof(Header) + items.Strings(i).size() + 1;
        FBlock.resize(bytes);
        FStarts.resize(static_cast<std::size_t>(count));
        std::size_t start = 0;
        for (int i = 0; i < count; ++i) {
            if (i + static_cast<int>(FetchAhead) < count)
                __builtin_prefetch(items.Strings(i + static_cast<int>(FetchAhead)).data());
            const std::string& text = items.Strings(i);
            const Header header{static_cast<Slot>(i), static_cast<std::uint16_t>(text.size())};
            std::memcpy(FBlock.data() + start, &header, sizeof header);
            std::memcpy(FBlock.data() + start + sizeof header, text.c_str(), text.size() + 1);
            FStarts[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(start);
            start += sizeof header + text.size() + 1;
        }
    }

    // Where item i's entry starts.
    std::uint32_t Start(int i) const { return FStarts[static_cast<std::size_t>(i)]; }
    // The entry's text, zero-terminated at its length.
    std::string_view Text(std::uint32_t start) const
    {
        return {FBlock.data() + start + sizeof(Header), HeaderAt(start).Length};
    }
    Slot SlotOf(std::uint32_t start) const { return HeaderAt(start).ItemSlot; }
    void FetchEntry(std::uint32_t start) const { __builtin_prefetch(FBlock.data() + start); }

private:
    struct Header {
        Slot ItemSlot;
        std::uint16_t Length;
    };

    Header HeaderAt(std::uint32_t start) const
    {
        Header header;
        std::memcpy(&header, FBlock.data() + start, sizeof header);
        return header;
    }

    std::vector<char> FBlock;
    std::vector<std::uint32_t> FStarts;
};

} // namespace

std::vector<int> LstrcmpInsertionOrder(const TStrings& items)
{
    const TextBlock texts(items);
    const auto compare = [&](std::uint32_t placed, std::uint32_t item) {
        const std::string_view s1 = texts.Text(placed);
        const std::string_view s2 = texts.Text(item);
        return lstrcmp(s1, s2, s1.data(), s2.data());
    };
    PieceList<std::uint32_t> placed;
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const std::uint32_t start = texts.Start(i);
        PlaceInOrder(
            placed, start, [&](std::uint32_t other) { return compare(other, start); },
            [&](std::uint32_t other) { texts.FetchEntry(other); });
    }

    // The placed texts' starts in order, then their slots, which lie with the texts in an order
    // the processor cannot foresee either. Reading a slot is only a load, so the entries are
    // fetched further ahead than a loop that does more with each.
    constexpr std::size_t SlotsFetchAhead = 2 * FetchAhead;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    placed.ForEach([&](std::uint32_t start) { order.push_back(static_cast<int>(start)); });
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + SlotsFetchAhead < order.size())
            texts.FetchEntry(static_cast<std::uint32_t>(order[i + SlotsFetchAhead]));
        order[i] = texts.SlotOf(static_cast<std::uint32_t>(order[i]));
    }
    return order;
}
