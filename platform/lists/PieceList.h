#pragma once
// An ordered sequence of small values with cheap insertion and deletion anywhere, and reaching a
// value by its index as cheap as in an array. The values are kept in pieces of a fixed size,
// every piece full but the last, so the piece of an index is the index shifted. Each piece is a
// ring: an insertion moves one value from the back of each later piece to the front of the next,
// which a ring does by moving where it starts, and shifts the values on the shorter side of the
// new one within its own piece only, as a ring has room before its first value as well as after
// its last. Indices must be within the sequence (from 0 to Count() for an insertion); debug
// builds assert it, release builds do not check. Why the sort with an event inserts into one:
// doc/sorting.md.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

template <class T>
class PieceList {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

public:
    int Count() const { return FCount; }

    const T& operator[](int index) const
    {
        assert(index >= 0 && index < FCount);
        return ValueAt(static_cast<std::size_t>(index));
    }

    void Insert(int index, T value);
    // Removes the value at index and returns it.
    T Erase(int index);
    void Clear();

    // Calls visit with every value, in order.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (std::size_t at = 0; at < static_cast<std::size_t>(FCount); ++at)
            visit((*this)[static_cast<int>(at)]);
    }

private:
    // Pieces of 4 KiB: shifting within a piece costs little next to what a caller does to find
    // the place, and a list of 32,767 values of a few bytes has a few dozen pieces.
    static constexpr std::size_t PieceSize = std::bit_floor(std::max<std::size_t>(4096 / sizeof(T), 64));
    static constexpr unsigned Shift = std::countr_zero(PieceSize);
    static constexpr std::size_t Mask = PieceSize - 1;

    struct Piece {
        std::unique_ptr<T[]> Values = std::make_unique_for_overwrite<T[]>(PieceSize);
        std::size_t Start = 0; // where the ring's first value is
    };

    // Which way ShiftRing moves values: towards the ring's end (one position up) or its start.
    enum class TRingStep { TowardsEnd, TowardsStart };
    // Moves the values at ring positions [from, to) of piece one position the way Step says; the
    // position they move into is free.
    template <TRingStep Step>
    static void ShiftRing(Piece& piece, std::size_t from, std::size_t to);
    // The value at a position of a piece's ring, and the value at an index of the sequence.
    static T& AtRingPosition(Piece& piece, std::size_t position)
    {
        assert(position < PieceSize);
        return piece.Values[(piece.Start + position) & Mask];
    }
    const T& ValueAt(std::size_t index) const
    {
        const Piece& piece = FPieces[index >> Shift];
        return piece.Values[(piece.Start + index) & Mask];
    }

    // What holds between any two calls: every piece but the last holds PieceSize values; the
    // last holds the rest, at least one unless the sequence is empty; FPieces may end with one
    // empty piece beyond those, kept for the next insertion.
    std::vector<Piece> FPieces;
    int FCount = 0;
};

// Moving bytes, in runs that wrap round the ring's end neither where they are nor where they go:
// one run, or three where the values cross the end (one of them the value that crosses). The run
// on the side the values move to goes first, so that each run moves into room already left.
template <class T>
template <typename PieceList<T>::TRingStep Step>
void PieceList<T>::ShiftRing(Piece& piece, std::size_t from, std::size_t to)
{
    assert(from <= to && to - from < PieceSize);
    constexpr bool towardsEnd = Step == TRingStep::TowardsEnd;
    // room(p): how many positions there are from p, going away from the side the values move
    // to, up to the ring's edge (p included); lowest(p, run): the lowest of run positions
    // counted so from p.
    const auto room = [](std::size_t p) { return towardsEnd ? p + 1 : PieceSize - p; };
    const auto lowest = [](std::size_t p, std::size_t run) { return towardsEnd ? p + 1 - run : p; };
    T* const values = piece.Values.get();
    // Most shifts cross the ring's end neither where the values are nor where they go: one move.
    const std::size_t first = (piece.Start + from) & Mask;
    const std::size_t count = to - from;
    if (towardsEnd ? first + count < PieceSize : first > 0 && first + count <= PieceSize) {
        std::memmove(values + (towardsEnd ? first + 1 : first - 1), values + first, count * sizeof(T));
        return;
    }
    for (std::size_t left = count; left > 0;) {
        // The value of those left nearest the side they move to, and where it goes.
        const std::size_t lead = (piece.Start + (towardsEnd ? from + left - 1 : to - left)) & Mask;
        const std::size_t into = (lead + (towardsEnd ? 1 : Mask)) & Mask;
        const std::size_t run = std::min({left, room(lead), room(into)});
        std::memmove(values + lowest(into, run), values + lowest(lead, run), run * sizeof(T));
        left -= run;
    }
}

template <class T>
void PieceList<T>::Insert(int index, T value)
{
    assert(index >= 0 && index <= FCount);
    const auto at = static_cast<std::size_t>(index);
    const auto count = static_cast<std::size_t>(FCount);
    if (count == FPieces.size() * PieceSize)
        FPieces.emplace_back();
    const std::size_t target = at >> Shift;
    const std::size_t last = count >> Shift; // the piece that grows by one
    // From the last piece back: each takes the back value of the one before at its front.
    for (std::size_t piece = last; piece > target; --piece) {
        Piece& into = FPieces[piece];
        into.Start = (into.Start + Mask) & Mask;
        into.Values[into.Start] = AtRingPosition(FPieces[piece - 1], Mask);
    }
    Piece& piece = FPieces[target];
    const std::size_t held = target < last ? Mask : count & Mask; // before the insertion
    // The piece's one free position lies both after its last value and, as a ring, before its
    // first: the values on the shorter side of the new one move into it.
    const std::size_t offset = at & Mask;
    if (offset < held - offset) {
        ShiftRing<TRingStep::TowardsStart>(piece, 0, offset);
        piece.Start = (piece.Start + Mask) & Mask;
    } else {
        ShiftRing<TRingStep::TowardsEnd>(piece, offset, held);
    }
    AtRingPosition(piece, offset) = value;
    ++FCount;
}

template <class T>
T PieceList<T>::Erase(int index)
{
    assert(index >= 0 && index < FCount);
    const auto at = static_cast<std::size_t>(index);
    const auto count = static_cast<std::size_t>(FCount);
    const std::size_t target = at >> Shift;
    const std::size_t last = (count - 1) >> Shift; // the piece that shrinks by one
    Piece& piece = FPieces[target];
    const T value = AtRingPosition(piece, at & Mask);
    const std::size_t held = target < last ? PieceSize : count - (last << Shift);
    ShiftRing<TRingStep::TowardsStart>(piece, (at & Mask) + 1, held);
    // Each later piece gives its front value to the back of the one before.
    for (std::size_t next = target + 1; next <= last; ++next) {
        Piece& from = FPieces[next];
        AtRingPosition(FPieces[next - 1], Mask) = from.Values[from.Start];
        from.Start = (from.Start + 1) & Mask;
    }
    --FCount;
    // One empty piece is kept, so that adding and removing at a piece's edge allocates nothing.
    if (FPieces.size() > (static_cast<std::size_t>(FCount) + PieceSize - 1) / PieceSize + 1)
        FPieces.pop_back();
    return value;
}

template <class T>
void PieceList<T>::Clear()
{
    FPieces.clear();
    FCount = 0;
}
