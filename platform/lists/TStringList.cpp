/*
 * Keeps items in slots and their order apart: reading goes from index to slot to item, inserting
 * stores the item first and then places its slot number, and deleting frees the slot for reuse.
 */
#include "platform/lists/TStringList.h"

const std::string& TStringList::Strings(int index) const
{
    return ItemAt(index).Text;
}

std::int32_t TStringList::Data(int index) const
{
    return ItemAt(index).Data;
}

const TStringList::Item& TStringList::ItemAt(int index) const
{
    CheckIndex(index, Count());
    return FItems[FOrder[index]];
}

Slot TStringList::StoreItem(std::string text, std::int32_t data)
{
    if (FFreeSlots.empty()) {
        FItems.push_back({std::move(text), data});
        // Storage grows only when no slot is free, so slot numbers stay below MaxCount and fit 16
        // bits.
        return static_cast<Slot>(FItems.size() - 1);
    }
    const Slot slot = FFreeSlots.back();
    FFreeSlots.pop_back();
    FItems[slot] = {std::move(text), data};
    return slot;
}

void TStringList::InsertItem(int index, std::string text, std::int32_t data)
{
    NoteChange();
    FOrder.Insert(index, StoreItem(std::move(text), data));
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    NoteChange();
    const Slot slot = FOrder.Erase(index);
    // Releases the text but keeps the element, as removing it would renumber later slots.
    FItems[slot] = Item{};
    FFreeSlots.push_back(slot);
}

void TStringList::Clear()
{
    NoteChange();
    FItems.clear();
    FFreeSlots.clear();
    FOrder.Clear();
}
