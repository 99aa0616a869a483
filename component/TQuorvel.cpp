#include "component/TQuorvel.h"

#include "component/InsertionOrder.h"
#include "component/KeyOrder.h"
#include "platform/controls/WindowStyles.h"
#include "platform/forms/Extended.h"
#include "platform/text/Lstrcmp.h"

#include <span>
#include <vector>

namespace {

// The version, 0.99, as the 80-bit extended constant it is kept as.
constexpr TExtendedBytes Version = {0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xFD, 0xFE, 0x3F};

// Where each item's string and its bytes lie, read once before the sort: a call of the item
// list for each probe would cost more than a comparison. The strings are the items' own, in the
// list box's one array, so a probe's string is reached from its slot alone; beside them only
// their bytes' places are kept, so that the next probes' strings and bytes are fetched ahead at
// once, rather than the bytes only once the string has come. Should the event change the items
// after all, the places are read again, as the strings they point to may be gone: an item gone
// raises the list's index error.
class ItemPlaces {
public:
    explicit ItemPlaces(const TListBoxItems& items) : FItems(items), FBytes(static_cast<std::size_t>(items.Count()))
    {
        Read();
    }

    const std::string& Text(Slot slot) const { return FTexts[slot]; }
    void Fetch(Slot slot) const
    {
        __builtin_prefetch(&FTexts[slot]);
        __builtin_prefetch(FBytes[slot]);
    }
    // After each call of the event.
    void CheckUnchanged()
    {
        if (FItems.ChangeCount() != FChangeCount)
            Read();
    }

private:
    void Read()
    {
        FChangeCount = FItems.ChangeCount();
        if (!FBytes.empty())
            TStrings::CheckIndex(static_cast<int>(FBytes.size()) - 1, FItems.Count());
        FTexts = FItems.Texts();
        for (std::size_t i = 0; i < FBytes.size(); ++i)
            FBytes[i] = FTexts[i].data();
    }

    const TListBoxItems& FItems;
    std::span<const std::string> FTexts;
    std::vector<const char*> FBytes;
    std::uint64_t FChangeCount = 0;
};

// The event's order, each comparison asked of CompareItems, which reads the event anew every
// time: a handler may assign another event, or the empty one, while the sort runs. The event is
// given the item texts themselves; the temporary list holds only the items' slots.
std::vector<int> OrderByEvent(TQuorvel& control, const TListBoxItems& items)
{
    ItemPlaces places(items);
    PieceList<Slot> placed;
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const auto item = static_cast<Slot>(i);
        PlaceInOrder(
            placed, item,
            [&](Slot other) {
                const std::int16_t result = control.CompareItems(places.Text(other), places.Text(item));
                places.CheckUnchanged();
                return result;
            },
            [&](Slot other) { places.Fetch(other); });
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

int TQuorvel::CompareByLocale(const std::string& S1, const std::string& S2)
{
    return lstrcmp(S1, S2);
}

// The temporary list holds no text of its own and goes on every exit, as do the keys of the
// empty event's order (KeyOrder.h); the items change only in the one reorder at the end. Without
// an event the order is lstrcmp's, as CompareItems answers it.
void TQuorvel::SortItems()
{
    SetSorted(false);
    TStrings& items = Items();
    const std::vector<int> order = FOnCompare ? OrderByEvent(*this, ItemStore()) : LstrcmpOrder(ItemStore().Texts());
    items.Reorder(order);
}

void TQuorvel::CreateParams(TCreateParams& params)
{
    TListBox::CreateParams(params);
    params.Style |= LBS_USETABSTOPS;
    FAbout = ExtendedToDouble(Version);
}
