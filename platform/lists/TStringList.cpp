#include "platform/lists/TStringList.h"

#include <algorithm>

const std::string& TStringList::Strings(int index) const
{
    return FItems[SlotAt(index)].Text;
}

std::int32_t TStringList::Data(int index) const
{
    return FItems[SlotAt(index)].Data;
}

std::string TStringList::TakeString(int index)
{
    return std::move(FItems[SlotAt(index)].Text);
}

TStringList::Slot TStringList::SlotAt(int index) const
{
    CheckIndex(index, FCount);
    const Place place = Locate(index);
    return FPieces[place.Piece][place.Offset];
}

// The piece holding index, or for index == Count() the end of the last piece. The piece found
// last is tried first: the later probes of a binary search, and a pass through the list in
// order, stay within one piece. Otherwise, pieces being few (see PieceLimit), counting those that
// start at or before index, without a branch, beats a binary search over their starts.
TStringList::Place TStringList::Locate(int index) const
{
    if (!Holds(FLastPiece, index)) {
        std::size_t piece = 0;
        for (std::size_t next = 1; next < FPieceStart.size(); ++next)
            piece += FPieceStart[next] <= index;
        FLastPiece = piece;
    }
    return {FLastPiece, static_cast<std::size_t>(index - FPieceStart[FLastPiece])};
}

// Whether index is in piece (or at the end of the last piece), by the pieces as they are now.
bool TStringList::Holds(std::size_t piece, int index) const
{
    const std::size_t pieces = FPieceStart.size();
    return piece < pieces && FPieceStart[piece] <= index && (piece + 1 == pieces || index < FPieceStart[piece + 1]);
}

TStringList::Slot TStringList::StoreItem(std::string text, std::int32_t data)
{
    if (FFreeSlots.empty()) {
        FItems.push_back({std::move(text), data});
        return static_cast<Slot>(FItems.size() - 1);
    }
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

    FItems[slot] = Item{};
    FFreeSlots.push_back(slot);
    MergeSmallPieces(place.Piece);
}

// Keeps the pieces few whatever the order of insertions and deletions: a piece joins a
// neighbour when both together fill at most half a piece, and an empty piece goes. Then any
// two neighbours hold more than half a piece, so a full list has at most 4 * MaxCount /
// PieceLimit + 1 pieces.
void TStringList::MergeSmallPieces(std::size_t piece)
{
    const auto fitTogether = [&](std::size_t first) {
        return FPieces[first].size() + FPieces[first + 1].size() <= PieceLimit / 2;
    };
    if (piece + 1 < FPieces.size() && fitTogether(piece))
        JoinWithNext(piece);
    else if (piece > 0 && fitTogether(piece - 1))
        JoinWithNext(piece - 1);
    else if (FPieces[piece].empty() && FPieces.size() > 1)
        ErasePiece(piece);
}

void TStringList::JoinWithNext(std::size_t piece)
{
    auto& joined = FPieces[piece];
    const auto& next = FPieces[piece + 1];
    joined.insert(joined.end(), next.begin(), next.end());
    ErasePiece(piece + 1);
}

void TStringList::ErasePiece(std::size_t piece)
{
    const auto at = static_cast<std::ptrdiff_t>(piece);
    FPieces.erase(FPieces.begin() + at);
    FPieceStart.erase(FPieceStart.begin() + at);
}

void TStringList::Assign(TStrings&& source)
{
    auto* list = dynamic_cast<TStringList*>(&source);
    if (list == nullptr || list == this) {
        TStrings::Assign(std::move(source));
        return;
    }
    BeginUpdate();
    Clear();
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
