#pragma once
// A free-standing item list: unsorted, accepting duplicates, with cheap insertion anywhere.
//
// Items never move once stored; the list order is kept as pieces of 16-bit slot numbers, so an
// insertion shifts the slots of one piece instead of every later item. A sort that inserts
// each item at the place a binary search found thus costs little beyond its comparisons.

#include "platform/lists/TStrings.h"

#include <vector>

class TStringList final : public TStrings {
public:
    TStringList() = default;

    int Count() const override { return FCount; }
    const std::string& Strings(int index) const override;
    std::int32_t Data(int index) const override;
    void Delete(int index) override;
    void Clear() override;
    using TStrings::Assign;
    void Assign(TStrings&& source) override;

protected:
    void InsertItem(int index, std::string text, std::int32_t data) override;
    std::string TakeString(int index) override;

private:
    struct Item {
        std::string Text;
        std::int32_t Data = 0;
    };
    using Slot = std::uint16_t;
    struct Place {
        std::size_t Piece;
        std::size_t Offset;
    };

    // A piece is split in two when it grows past this many slots. Large pieces keep locating an
    // index cheap (a full list has a few dozen pieces at most); shifting the slots of one piece
    // on an insertion still costs little next to a comparison.
    static constexpr std::size_t PieceLimit = 4096;

    Slot SlotAt(int index) const;
    Place Locate(int index) const;
    bool Holds(std::size_t piece, int index) const;
    Slot StoreItem(std::string text, std::int32_t data);
    void MergeSmallPieces(std::size_t piece);
    void JoinWithNext(std::size_t piece);
    void ErasePiece(std::size_t piece);

    // What holds between any two calls:
    // - the pieces, read in order, are the list order: each slot is the item's index in FItems;
    // - every slot of FItems is either in exactly one piece or in FFreeSlots, so
    //   FItems.size() == FCount + FFreeSlots.size(), and FCount is the pieces' sizes added up;
    // - FPieceStart has one entry per piece, the list index of the piece's first item (the sizes
    //   of the pieces before it added up), so FPieceStart[0] == 0;
    // - no piece holds more than PieceLimit slots, and a piece is empty only when it is the only
    //   one (an empty list has no piece or one empty piece);
    // - FLastPiece is only where to look first: Locate checks it before using it.
    std::vector<Item> FItems;               // storage, indexed by slot
    std::vector<Slot> FFreeSlots;           // slots of deleted items, reused first
    std::vector<std::vector<Slot>> FPieces; // the list order, piece by piece
    std::vector<int> FPieceStart;           // list index of each piece's first item
    int FCount = 0;
    mutable std::size_t FLastPiece = 0; // where Locate found the index it was last asked
};
