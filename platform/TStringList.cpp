/*
 * Keeps a list of texts with data in two layers, so that inserting or deleting in the middle moves
 * small slot numbers and not the items. FItems holds the items at fixed slots, and FPieces holds
 * the slots in list order, cut into pieces of at most PieceLimit. FPieceStart gives the list index
 * at which each piece begins, and every change in the middle must shift the starts behind it.
 * Reads and changes by index find their piece through Locate, which remembers the last one it
 * found.
 */
#include "TStringList.h"

#include <algorithm>

const std::string& TStringList::Strings(int index) const
{
    return At(index).Text;
}

std::int32_t TStringList::Data(int index) const
{
    return At(index).Data;
}

const TStringList::Item& TStringList::At(int index) const
{
    CheckIndex(index, FCount);
    const Place place = Locate(index);
    return FItems[FPieces[place.Piece][place.Offset]];
}

// The piece holding index, or for index == Count() the end of the last piece.
TStringList::Place TStringList::Locate(int index) const
{
    // The remembered piece may be stale after a split, deletion, Clear or Assign, so it is used
    // only if it exists and still covers the index.
    if (FLastPiece < FPieces.size()) {
        const int offset = index - FPieceStart[FLastPiece];
        if (offset >= 0 && static_cast<std::size_t>(offset) < FPieces[FLastPiece].size())
            return {FLastPiece, static_cast<std::size_t>(offset)};
    }
    // Finds the last piece that starts at or before index. With starts 0, 100 and 250, index 120
    // stops at 250, which gives piece 1 and offset 20. At least one piece must exist.
    const auto after = std::upper_bound(FPieceStart.begin(), FPieceStart.end(), index);
    const auto piece = static_cast<std::size_t>(after - FPieceStart.begin()) - 1;
    FLastPiece = piece;
    return {piece, static_cast<std::size_t>(index - FPieceStart[piece])};
}

TStringList::Slot TStringList::StoreItem(std::string text, std::int32_t data)
{
    if (FFreeSlots.empty()) {
        FItems.push_back({std::move(text), data});
        return static_cast<Slot>(FItems.size() - 1);
    }
    // A freed slot is reused before FItems grows. Items never change slots, so the numbers held in
    // the pieces stay valid.
    const Slot slot = FFreeSlots.back();
    FFreeSlots.pop_back();
    FItems[slot] = {std::move(text), data};
    return slot;
}

void TStringList::InsertItem(int index, std::string text, std::int32_t data)
{
    if (FPieces.empty()) {
        FPieces.emplace_back();
        FPieceStart.push_back(0);
    }
    const Slot slot = StoreItem(std::move(text), data);
    ++FCount;
    // Appending, the common case, needs no search for the piece and shifts nothing.
    if (index == FCount - 1 && FPieces.back().size() < PieceLimit) {
        FPieces.back().push_back(slot);
        return;
    }
    const Place place = Locate(index);
    auto& piece = FPieces[place.Piece];
    piece.insert(piece.begin() + static_cast<std::ptrdiff_t>(place.Offset), slot);
    for (std::size_t next = place.Piece + 1; next < FPieceStart.size(); ++next)
        ++FPieceStart[next];

    // An overfull piece is halved: starting at 100 with 9 slots, it keeps 4 and the new piece
    // starts at 104. Everything needed from piece is taken before FPieces.insert, which can
    // invalidate the reference.
    if (piece.size() > PieceLimit) {
        const std::size_t half = piece.size() / 2;
        std::vector<Slot> back(piece.begin() + static_cast<std::ptrdiff_t>(half), piece.end());
        piece.resize(half);
        const int backStart = FPieceStart[place.Piece] + static_cast<int>(half);
        const auto at = static_cast<std::ptrdiff_t>(place.Piece + 1);
        FPieces.insert(FPieces.begin() + at, std::move(back));
        FPieceStart.insert(FPieceStart.begin() + at, backStart);
    }
}

void TStringList::Delete(int index)
{
    CheckIndex(index, FCount);
    const Place place = Locate(index);
    auto& piece = FPieces[place.Piece];
    const Slot slot = piece[place.Offset];
    piece.erase(piece.begin() + static_cast<std::ptrdiff_t>(place.Offset));
    for (std::size_t next = place.Piece + 1; next < FPieceStart.size(); ++next)
        --FPieceStart[next];
    --FCount;

    // Releases the text now, since the slot itself stays in FItems until it is reused.
    FItems[slot] = Item{};
    FFreeSlots.push_back(slot);
    // An emptied piece would share its start with the next one. The last remaining piece is kept,
    // empty, and takes the next insertion.
    if (piece.empty() && FPieces.size() > 1) {
        const auto at = static_cast<std::ptrdiff_t>(place.Piece);
        FPieces.erase(FPieces.begin() + at);
        FPieceStart.erase(FPieceStart.begin() + at);
    }
}

void TStringList::Assign(TStrings&& source)
{
    auto* list = dynamic_cast<TStringList*>(&source);
    // Only another TStringList has storage to take over. Self-assignment must not get past here,
    // because Clear would wipe the items.
    if (list == nullptr || list == this) {
        TStrings::Assign(std::move(source));
        return;
    }
    BeginUpdate();
    Clear();
    // The five members describe one another and must change hands together. The source is left
    // with the cleared ones, so it ends up empty.
    std::swap(FItems, list->FItems);
    std::swap(FFreeSlots, list->FFreeSlots);
    std::swap(FPieces, list->FPieces);
    std::swap(FPieceStart, list->FPieceStart);
    std::swap(FCount, list->FCount);
    EndUpdate();
}

void TStringList::Clear()
{
    FItems.clear();
    FFreeSlots.clear();
    FPieces.clear();
    FPieceStart.clear();
    FCount = 0;
}
