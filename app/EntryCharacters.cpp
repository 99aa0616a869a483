/*
 * Tests one character against the header's two tables of refused characters.
 */
#include "app/EntryCharacters.h"

#include <algorithm>
#include <iterator>

bool EntryCanHold(char32_t character)
{
    // U+2028 passes the first search but is found by the second: false.
    return std::none_of(std::begin(ListFileCannotKeep), std::end(ListFileCannotKeep),
                        [character](const TUnkeptCharacter& unkept) { return unkept.Character == character; }) &&
        std::find(std::begin(OtherLineEnds), std::end(OtherLineEnds), character) == std::end(OtherLineEnds);
}
