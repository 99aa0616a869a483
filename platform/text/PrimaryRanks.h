#pragma once
// The primary collation weights of the code page's characters as ranks, read off the collator's
// sort keys: a sort key's first level holds a text's primary weights in the collation's order,
// whatever scripts it reorders, and costs no walk over the collator's data (a collation element
// iterator's first opening takes a millisecond and more for that).
//
// A character whose first level begins with no other character's shorter one has weights of
// its own, ranked by their levels; every other character is told apart into such characters,
// each step checked against the sort key of the characters strung together. Two texts whose
// characters' ranks, strung together, differ compare at the primary level as those ranks do,
// byte by byte and a shorter one first, where no two neighbours form a contraction.
// Why ranks, and what they must agree with: doc/sorting.md.

#include <unicode/ucol.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A character's ranks, one for each primary weight it has, in order; 1 is the lowest.
using TCharacterRanks = std::vector<std::uint8_t>;

// By code page byte. Empty for byte 0, for a character without a primary weight, for a combining
// mark (normalisation may move it past its neighbours), and for a character of more than
// maxRanks weights or of one that no code page character has alone. Nothing where the code page
// has more than 255 weights of its own or a sort key cannot be made.
std::optional<std::array<TCharacterRanks, 256>> CharacterPrimaryRanks(const UCollator* collator, std::size_t maxRanks);
