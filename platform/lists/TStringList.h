#pragma once
// A free-standing item list: unsorted, accepting duplicates, with cheap insertion anywhere.
//
// Items never move once stored; the list order is kept as a piece list of 16-bit slot numbers,
// so an insertion shifts the slots of one piece instead of every later item.

#include "platform/lists/PieceList.h"
#include "platform/lists/Slot.h"
#include "platform/lists/TStrings.h"

#include <vector>

class TStringList final : public TStrings {
public:
    TStringList() = default;

    int Count() const override { return FOrder.Count(); }
    const std::string& Strings(int index) const override;
    std::int32_t Data(int index) const override;
    void Delete(int index) override;
    void Clear() override;

protected:
    void InsertItem(int index, std::string text, std::int32_t data) override;

private:
    struct Item {
        std::string Text;
        std::int32_t Data = 0;
    };

    const Item& ItemAt(int index) const;
    Slot StoreItem(std::string text, std::int32_t data);

    // What holds between any two calls: each slot of FOrder is the item's index in FItems, and
    // every slot of FItems is either in FOrder once or in FFreeSlots, so
    // FItems.size() == Count() + FFreeSlots.size().
    std::vector<Item> FItems;     // storage, indexed by slot
    std::vector<Slot> FFreeSlots; // slots of deleted items, reused first
    PieceList<Slot> FOrder;       // the list order
};
