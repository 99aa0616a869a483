#include "component/TQuorvel.h"

#include "component/InsertionOrder.h"
#include "platform/controls/WindowStyles.h"
#include "platform/forms/Extended.h"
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

// The event's order. The event is given the item texts themselves; the temporary list holds
// only the items' slots. What is fetched ahead is an item's string, which leads to its text.
std::vector<int> OrderByEvent(TQuorvel& control, const TStrings& items)
{
    PieceList<Slot> placed;
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const std::string& S = items.Strings(i);
        PlaceInOrder(
            placed, static_cast<Slot>(i), [&](Slot other) { return control.CompareItems(items.Strings(other), S); },
            [&](Slot other) { __builtin_prefetch(&items.Strings(other)); });
    }
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    placed.ForEach([&](Slot item) { order.push_back(item); });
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
    const std::vector<int> order = FOnCompare ? OrderByEvent(*this, items) : LstrcmpInsertionOrder(items);
    items.Reorder(order);
}

void TQuorvel::CreateParams(TCreateParams& params)
{
    TListBox::CreateParams(params);
    params.Style |= LBS_USETABSTOPS;
    FAbout = ExtendedToDouble(Version);
}
