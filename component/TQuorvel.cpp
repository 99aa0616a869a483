#include "component/TQuorvel.h"

#include "platform/controls/WindowStyles.h"
#include "platform/forms/Extended.h"
#include "platform/lists/PieceList.h"
#include "platform/text/CodePage.h"
#include "platform/text/Lstrcmp.h"

#include <algorithm>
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
// being placed.
template <class Placed, class Compare>
void PlaceInOrder(PieceList<Placed>& placed, const Placed& item, Compare compare)
{
    int lo = 0;
    int hi = placed.Count() - 1;
    while (lo <= hi) {
        // The sum is taken as an unsigned 16-bit number, as the original's 16-bit arithmetic
        // did: with up to 32,767 items lo + hi reaches 65,532, beyond a signed 16-bit number
        // but within an unsigned one, so the midpoint is always the true one.
        const int mid = static_cast<std::uint16_t>(lo + hi) >> 1;
        if (compare(placed[mid]) < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    placed.Insert(lo, item);
}

// The slots in their new order, which the items take in one reorder.
template <class Placed>
std::vector<int> NewOrder(const PieceList<Placed>& placed, Slot Placed::*slot)
{
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(placed.Count()));
    placed.ForEach([&](const Placed& item) { order.push_back(item.*slot); });
    return order;
}

// The event's order. The event is given the item texts themselves; the temporary list holds
// only their slots.
struct PlacedBySlot {
    Slot Item;
};

std::vector<int> OrderByEvent(TQuorvel& control, const TStrings& items)
{
    PieceList<PlacedBySlot> placed;
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const std::string& S = items.Strings(i);
        PlaceInOrder(placed, {static_cast<Slot>(i)},
                     [&](PlacedBySlot other) { return control.CompareItems(items.Strings(other.Item), S); });
    }
    return NewOrder(placed, &PlacedBySlot::Item);
}

// The empty event's order, lstrcmp's, from every text converted once to UTF-8 into one block
// (each text zero-terminated), so that a comparison is one call of the collation on texts that
// lie together: the temporary list holds where each text starts in the block, and its slot.
struct PlacedByText {
    std::uint32_t Text;
    Slot Item;
};

std::vector<int> OrderByLocale(const TStrings& items)
{
    const int count = items.Count();
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i)
        bytes += items.Strings(i).size() + 1;
    std::vector<char> texts;
    texts.reserve(bytes); // enough unless some texts are beyond ASCII

    PieceList<PlacedByText> placed;
    for (int i = 0; i < count; ++i) {
        const std::string& text = items.Strings(i);
        const std::size_t start = texts.size();
        texts.resize(start + text.size() * MaxUtf8BytesPerAnsiByte + 1);
        char* const end = AnsiToUtf8(text, texts.data() + start);
        *end = '\0';
        texts.resize(static_cast<std::size_t>(end + 1 - texts.data()));

        const char* const all = texts.data();
        const char* const S = all + start;
        PlaceInOrder(placed, {static_cast<std::uint32_t>(start), static_cast<Slot>(i)},
                     [&](PlacedByText other) { return lstrcmpUtf8(all + other.Text, S); });
    }
    return NewOrder(placed, &PlacedByText::Item);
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
