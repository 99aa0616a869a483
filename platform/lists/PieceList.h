#pragma once
// An ordered sequence of small values with cheap insertion and deletion anywhere, and reaching a
// value by its index as cheap as in an array. The values are kept in pieces of a fixed size,
// every piece full but the last, so the piece of an index is the index shifted. Each piece is a
// ring: an insertion moves one value from the back of each later piece to the front of the next,
// which a ring does by moving where it starts, and shifts the values on the shorter side of the
// new one within its own piece only, as a ring has room before its first value as well as after
// its last. Indices are not checked: they must be within the sequence (from 0 to Count() for an
// insertion).

#include <bit>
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

    const T& operator[](int index) const { return ValueAt(static_cast<std::size_t>(index)); }

    // The first index whose value does not satisfy pred, in a sequence where every value that
    // satisfies it comes before every value that does not (Count() when all do). It probes as the
    // textbook binary search does, and in no other way: lo = 0, hi = Count() - 1, and while
    // lo <= hi, pred of the value at mid = (lo + hi) / 2, then lo = mid + 1 if it holds, else
    // hi = mid - 1. So a caller may count on the exact sequence of calls.
    //
    // Before each probe, ahead(value) is called with each value that the probe after it may look
    // at, so that a caller whose values lead elsewhere in memory can have that fetched meanwhile:
    // a binary search waits on memory at every probe otherwise, one probe deciding the next. Both
    // of those values are read then, so that the next probe starts from one at hand as soon as
    // pred has answered.
    template <class Pred, class Ahead>
    int PartitionPoint(Pred pred, Ahead ahead) const
    {
        if (FCount == 0)
            return 0;
        // Unsigned, as every index here is one of the list's: halving needs no sign.
        std::size_t lo = 0;
        std::size_t hi = static_cast<std::size_t>(FCount) - 1;
        std::size_t mid = hi / 2;
        T value = ValueAt(mid);
        for (;;) {
            T belowValue{};
            T aboveValue{};
            if (lo < mid)
                ahead(belowValue = ValueAt((lo + mid - 1) / 2));
            if (mid < hi)
                ahead(aboveValue = ValueAt((mid + 1 + hi) / 2));
            if (pred(value)) {
                if (mid == hi)
                    return static_cast<int>(mid + 1);
                lo = mid + 1;
                value = aboveValue;
            } else {
                if (mid == lo)
                    return static_cast<int>(lo);
                hi = mid - 1;
                value = belowValue;
            }
            mid = (lo + hi) / 2;
        }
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

    // Moves the values at ring positions [from, to) of piece one place towards its end, or
    // towards its start (to the positions [from - 1, to - 1)); the position they move into is
    // free.
    static void ShiftUp(Piece& piece, std::size_t from, std::size_t to);
    static void ShiftDown(Piece& piece, std::size_t from, std::size_t to);
    // The value at a position of a piece's ring, and the value at an index of the sequence.
    static T& At(Piece& piece, std::size_t position) { return piece.Values[(piece.Start + position) & Mask]; }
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

// Moving bytes: a range that wraps round the ring's end goes in two moves and one value.
template <class T>
void PieceList<T>::ShiftUp(Piece& piece, std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    T* const values = piece.Values.get();
    const std::size_t first = (piece.Start + from) & Mask;
    const std::size_t end = (piece.Start + to) & Mask; // the free position
    if (first < end) {
        std::memmove(values + first + 1, values + first, (end - first) * sizeof(T));
        return;
    }
    std::memmove(values + 1, values, end * sizeof(T));
    values[0] = values[Mask];
    std::memmove(values + first + 1, values + first, (Mask - first) * sizeof(T));
}

template <class T>
void PieceList<T>::ShiftDown(Piece& piece, std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    T* const values = piece.Values.get();
    const std::size_t first = (piece.Start + from) & Mask;
    const std::size_t free = (first + Mask) & Mask; // the position before first
    const std::size_t last = (piece.Start + to - 1) & Mask;
    if (free < last) {
        std::memmove(values + free, values + first, (last - free) * sizeof(T));
        return;
    }
    std::memmove(values + free, values + first, (Mask - free) * sizeof(T));
    values[Mask] = values[0];
    std::memmove(values, values + 1, last * sizeof(T));
}

template <class T>
void PieceList<T>::Insert(int index, T value)
{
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
        into.Values[into.Start] = At(FPieces[piece - 1], Mask);
    }
    Piece& piece = FPieces[target];
    const std::size_t held = target < last ? Mask : count & Mask; // before the insertion
    // The piece's one free position lies both after its last value and, as a ring, before its
    // first: the values on the shorter side of the new one move into it.
    const std::size_t offset = at & Mask;
    if (offset < held - offset) {
        ShiftDown(piece, 0, offset);
        piece.Start = (piece.Start + Mask) & Mask;
    } else {
        ShiftUp(piece, offset, held);
    }
    At(piece, offset) = value;
    ++FCount;
}

template <class T>
T PieceList<T>::Erase(int index)
{
    const auto at = static_cast<std::size_t>(index);
    const auto count = static_cast<std::size_t>(FCount);
    const std::size_t target = at >> Shift;
    const std::size_t last = (count - 1) >> Shift; // the piece that shrinks by one
    Piece& piece = FPieces[target];
    const T value = At(piece, at & Mask);
    const std::size_t held = target < last ? PieceSize : count - (last << Shift);
    ShiftDown(piece, (at & Mask) + 1, held);
    // Each later piece gives its front value to the back of the one before.
    for (std::size_t next = target + 1; next <= last; ++next) {
        Piece& from = FPieces[next];
        At(FPieces[next - 1], Mask) = from.Values[from.Start];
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
