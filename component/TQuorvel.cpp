#include "component/TQuorvel.h"

#include "platform/controls/WindowStyles.h"
#include "platform/forms/Extended.h"
#include "platform/lists/PieceList.h"
#include "platform/text/CodePage.h"
#include "platform/text/Lstrcmp.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The version, 0.99, as the 80-bit extended constant it is kept as.
constexpr TExtendedBytes Version = {0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xFD, 0xFE, 0x3F};

std::int16_t Narrow(int value)
{
    return static_cast<std::int16_t>(
        std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// An item's index in the list box before the sort.
using Slot = std::uint16_t;

// The binary search over the items placed so far (the temporary list, in final order so far),
// then the insertion there: a new item goes in front of every placed item that compares equal
// to it. compare(placed) is the comparison of a placed item, the first argument, with the item
// being placed. The search probes the midpoint (lo + hi) / 2, as the original did with the sum
// taken as an unsigned 16-bit number: with up to 32,767 items lo + hi reaches 65,532, beyond a
// signed 16-bit number but within an unsigned one, so its midpoint was always the true one.
template <class Placed, class Compare>
void PlaceInOrder(PieceList<Placed>& placed, const Placed& item, Compare compare)
{
    placed.Insert(placed.PartitionPoint([&](const Placed& other) { return compare(other) < 0; }), item);
}

// The event's order. The event is given the item texts themselves; the temporary list holds
// only the items' slots.
std::vector<int> OrderByEvent(TQuorvel& control, const TStrings& items)
{
    PieceList<Slot> placed;
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const std::string& S = items.Strings(i);
        PlaceInOrder(placed, static_cast<Slot>(i),
                     [&](Slot other) { return control.CompareItems(items.Strings(other), S); });
    }
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    placed.ForEach([&](Slot item) { order.push_back(item); });
    return order;
}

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

std::vector<int> OrderByLocale(const TStrings& items)
{
    const Utf8Texts texts(items);
    const Utf8Comparison compare;
    PieceList<std::uint32_t> placed;
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const std::uint32_t start = texts.Start(i);
        const char* const S = texts.Text(start);
        PlaceInOrder(placed, start, [&](std::uint32_t other) { return compare(texts.Text(other), S); });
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

} // namespace

TQuorvel::TQuorvel(QObject* owner) : TListBox(owner), FAbout(ExtendedToDouble(Version)) {}

void TQuorvel::SetOnCompare(const TCompareItemsEvent& value)
{
    FOnCompare = value;
    SortItems();
}

std::int16_t TQuorvel::CompareItems(const std::string& S1, const std::string& S2)
{
    if (FOnCompare) {
        int leg = 0;
        FOnCompare(this, S1, S2, leg);
        return Narrow(leg);
    }
    return Narrow(lstrcmp(S1, S2));
}

// The temporary list holds no text of its own and goes on every exit; the items change only in
// the one reorder at the end. Without an event the comparison is lstrcmp, as CompareItems
// answers it, on texts converted once instead of at every comparison.
void TQuorvel::SortItems()
{
    SetSorted(false);
    TStrings& items = Items();
    const std::vector<int> order = FOnCompare ? OrderByEvent(*this, items) : OrderByLocale(items);
    items.Reorder(order);
}

void TQuorvel::CreateParams(TCreateParams& params)
{
    TListBox::CreateParams(params);
    params.Style |= LBS_USETABSTOPS;
    FAbout = ExtendedToDouble(Version);
}
