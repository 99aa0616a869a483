#pragma once
// An ordered sequence of small values with cheap insertion and deletion anywhere. The values are
// kept in pieces of a few thousand bytes, so an insertion shifts the values of one piece instead
// of every later value, and reaching a value by its index costs a look at the pieces' starts,
// which are few. Indices are not checked: they must be within the sequence (from 0 to Count()
// for an insertion).

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class PieceList {
public:
    int Count() const { return FCount; }

    const T& operator[](int index) const
    {
        const Place place = Locate(index);
        return FPieces[place.Piece][place.Offset];
    }

    void Insert(int index, T value);
    // Removes the value at index and returns it.
    T Erase(int index);
    void Clear();

    // Calls visit with every value, in order.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const std::vector<T>& piece : FPieces)
            for (const T& value : piece)
                visit(value);
    }

private:
    struct Place {
        std::size_t Piece;
        std::size_t Offset;
    };

    // A piece is split in two when it grows past this many values. Large pieces keep locating an
    // index cheap (a list of 32,767 values has a few dozen pieces at most); shifting the values of
    // one piece on an insertion still costs little next to what a caller does to find the place.
    static constexpr std::size_t PieceLimit = std::max<std::size_t>(8192 / sizeof(T), 64);

    Place Locate(int index) const;
    bool Holds(std::size_t piece, int index) const;
    void MergeSmallPieces(std::size_t piece);
    void JoinWithNext(std::size_t piece);
    void ErasePiece(std::size_t piece);

    // What holds between any two calls:
    // - the pieces, read in order, are the sequence, and FCount is their sizes added up;
    // - FPieceStart has one entry per piece, the index of the piece's first value (the sizes of
    //   the pieces before it added up), so FPieceStart[0] == 0;
    // - no piece holds more than PieceLimit values, and a piece is empty only when it is the only
    //   one (an empty sequence has no piece or one empty piece);
    // - FLastPiece is only where to look first: Locate checks it before using it.
    std::vector<std::vector<T>> FPieces;
    std::vector<int> FPieceStart;
    int FCount = 0;
    mutable std::size_t FLastPiece = 0; // where Locate found the index it was last asked
};

// The piece holding index, or for index == Count() the end of the last piece. The piece found
// last is tried first: the later probes of a binary search, and a pass in order, stay within one
// piece. Otherwise, pieces being few (see PieceLimit), counting those that start at or before
// index, without a branch, beats a binary search over their starts.
template <class T>
typename PieceList<T>::Place PieceList<T>::Locate(int index) const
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
template <class T>
bool PieceList<T>::Holds(std::size_t piece, int index) const
{
    const std::size_t pieces = FPieceStart.size();
    return piece < pieces && FPieceStart[piece] <= index && (piece + 1 == pieces || index < FPieceStart[piece + 1]);
}

template <class T>
void PieceList<T>::Insert(int index, T value)
{
    if (FPieces.empty()) {
        FPieces.emplace_back();
        FPieceStart.push_back(0);
    }
    ++FCount;
    // Appending, the common case of a list filled in order, needs no search and shifts nothing.
    if (index == FCount - 1 && FPieces.back().size() < PieceLimit) {
        FPieces.back().push_back(value);
        return;
    }
    const Place place = Locate(index);
    auto& piece = FPieces[place.Piece];
    piece.insert(piece.begin() + static_cast<std::ptrdiff_t>(place.Offset), value);
    for (std::size_t next = place.Piece + 1; next < FPieceStart.size(); ++next)
        ++FPieceStart[next];

    if (piece.size() > PieceLimit) {
        const std::size_t half = piece.size() / 2;
        std::vector<T> back;
        back.reserve(PieceLimit + 1);
        back.assign(piece.begin() + static_cast<std::ptrdiff_t>(half), piece.end());
        piece.resize(half);
        const int backStart = FPieceStart[place.Piece] + static_cast<int>(half);
        const auto at = static_cast<std::ptrdiff_t>(place.Piece + 1);
        FPieces.insert(FPieces.begin() + at, std::move(back));
        FPieceStart.insert(FPieceStart.begin() + at, backStart);
    }
}

template <class T>
T PieceList<T>::Erase(int index)
{
    const Place place = Locate(index);
    auto& piece = FPieces[place.Piece];
    const T value = piece[place.Offset];
    piece.erase(piece.begin() + static_cast<std::ptrdiff_t>(place.Offset));
    for (std::size_t next = place.Piece + 1; next < FPieceStart.size(); ++next)
        --FPieceStart[next];
    --FCount;
    MergeSmallPieces(place.Piece);
    return value;
}

// Keeps the pieces few whatever the order of insertions and deletions: a piece joins a
// neighbour when both together fill at most half a piece, and an empty piece goes. Then any two
// neighbours hold more than half a piece, so n values lie in at most 4 * n / PieceLimit + 1
// pieces.
template <class T>
void PieceList<T>::MergeSmallPieces(std::size_t piece)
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

template <class T>
void PieceList<T>::JoinWithNext(std::size_t piece)
{
    auto& joined = FPieces[piece];
    const auto& next = FPieces[piece + 1];
    joined.insert(joined.end(), next.begin(), next.end());
    ErasePiece(piece + 1);
}

template <class T>
void PieceList<T>::ErasePiece(std::size_t piece)
{
    const auto at = static_cast<std::ptrdiff_t>(piece);
    FPieces.erase(FPieces.begin() + at);
    FPieceStart.erase(FPieceStart.begin() + at);
}

template <class T>
void PieceList<T>::Clear()
{
    FPieces.clear();
    FPieceStart.clear();
    FCount = 0;
}
