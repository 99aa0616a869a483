#include "component/InsertionOrder.h"

#include "platform/text/CodePage.h"
#include "platform/text/Lstrcmp.h"

#include <cstring>

namespace {

// The empty event's texts, converted once to UTF-8 into one block, so that a comparison is one
// call of the collation on texts that lie together. Each text is zero-terminated and follows its
// item's slot; a text is named by where it starts in the block, which is all that the temporary
// list holds of an item.
class Utf8Texts {
public:
    // Each item text is read once; the next few are fetched from memory meanwhile, which the
    // processor cannot foresee, the texts lying wherever they were allocated.
    explicit Utf8Texts(const TStrings& items)
    {
        const int count = items.Count();
        std::size_t bytes = 0;
        for (int i = 0; i < count; ++i)
            bytes += sizeof(Slot) + items.Strings(i).size() + 1;
        // Enough unless some texts are beyond ASCII: each text gets the room its conversion may
        // take at most, and gives back what it did not take.
        FBlock.reserve(bytes + Utf8Room(TStrings::MaxTextLength));
        FStarts.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (i + FetchAhead < count)
                __builtin_prefetch(items.Strings(i + FetchAhead).data());
            const std::string& text = items.Strings(i);
            const std::size_t start = FBlock.size() + sizeof(Slot);
            FBlock.resize(start + Utf8Room(text.size()));
            const auto slot = static_cast<Slot>(i);
            std::memcpy(FBlock.data() + start - sizeof(Slot), &slot, sizeof(Slot));
            char* const end = AnsiToUtf8(text, FBlock.data() + start);
            *end = '\0';
            FBlock.resize(static_cast<std::size_t>(end + 1 - FBlock.data()));
            FStarts[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(start);
        }
    }

    // Where item i's text starts.
    std::uint32_t Start(int i) const { return FStarts[static_cast<std::size_t>(i)]; }
    const char* Text(std::uint32_t start) const { return FBlock.data() + start; }
    Slot SlotOf(std::uint32_t start) const
    {
        Slot slot;
        std::memcpy(&slot, FBlock.data() + start - sizeof(Slot), sizeof(Slot));
        return slot;
    }
    void FetchSlotOf(std::uint32_t start) const { __builtin_prefetch(FBlock.data() + start - sizeof(Slot)); }

private:
    static constexpr int FetchAhead = 8;

    std::vector<char> FBlock;
    std::vector<std::uint32_t> FStarts;
};

} // namespace

std::vector<int> LstrcmpInsertionOrder(const TStrings& items)
{
    const Utf8Texts texts(items);
    const Utf8Comparison compare;
    PieceList<std::uint32_t> placed;
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const std::uint32_t start = texts.Start(i);
        const char* const S = texts.Text(start);
        PlaceInOrder(
            placed, start, [&](std::uint32_t other) { return compare(texts.Text(other), S); },
            [&](std::uint32_t other) { __builtin_prefetch(texts.Text(other)); });
    }

    // The placed texts' starts in order, then their slots, which lie with the texts in an order
    // the processor cannot foresee either.
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    placed.ForEach([&](std::uint32_t start) { order.push_back(static_cast<int>(start)); });
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 16 < order.size())
            texts.FetchSlotOf(static_cast<std::uint32_t>(order[i + 16]));
        order[i] = texts.SlotOf(static_cast<std::uint32_t>(order[i]));
    }
    return order;
}
