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
// only the items' slots, which lead to the texts through one list of them made first (a call of
// the item list for each probe would cost more than a comparison). That list also holds where
// each text's bytes lie, so that what the next probes compare, the string and its bytes, is
// fetched ahead at once rather than the bytes only once the string has come. The items stay
// as they are until the sort ends: the event must not change them (TCompareItemsEvent.h).
std::vector<int> OrderByEvent(TQuorvel& control, const TStrings& items)
{
    const int count = items.Count();
    struct TItemText {
        const std::string* Text;
        const char* Bytes;
    };
    std::vector<TItemText> texts(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string& text = items.Strings(i);
        texts[static_cast<std::size_t>(i)] = {&text, text.data()};
    }
    const TCompareItemsEvent& event = control.OnCompare();
    PieceList<Slot> placed;
    for (int i = 0; i < count; ++i) {
        const std::string& S = *texts[static_cast<std::size_t>(i)].Text;
        PlaceInOrder(
            placed, static_cast<Slot>(i),
            [&](Slot other) {
                int leg = 0;
                event(&control, *texts[other].Text, S, leg);
                return Narrow(leg);
            },
            [&](Slot other) {
                __builtin_prefetch(texts[other].Text);
                __builtin_prefetch(texts[other].Bytes);
            });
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

// The temporary list holds no text of its own and goes on every exit, as does the copy of the
// texts that the empty event's comparison reads (InsertionOrder.h); the items change only in the
// one reorder at the end. Without an event the comparison is lstrcmp, as CompareItems answers it.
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
