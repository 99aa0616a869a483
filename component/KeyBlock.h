#pragma once
// The texts' primary keys (TPrimaryShortcut::WritePrimaryKey) in one block, for the empty
// event's order (KeyOrder.h): where each text's key lies, which texts have none, and in which of
// three groups each keyed text is sorted. Why keys, and which texts have one: doc/sorting.md.

#include "platform/text/TPrimaryShortcut.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class KeyBlock {
public:
    // Room that can be read past the end of every key: a head (RadixOrder.cpp) is read whole.
    static constexpr std::size_t ReadPastEnd = 16;

    // Keys for texts, by the collator's primary weights as shortcut reads them; a slot is an
    // index into texts.
    KeyBlock(std::span<const std::string* const> texts, const TPrimaryShortcut& shortcut);

    // The slot's key from where it is compared: after the shared start's key, for a text in
    // Sharing(). ReadPastEnd bytes after its end can be read.
    std::span<const std::uint8_t> Key(int slot) const
    {
        const KeyPlace place = FPlaces[static_cast<std::size_t>(slot)];
        return {FBytes.data() + place.Start, place.Length};
    }

    // The keyed texts in three groups, each sorted by Key: every key of Before() comes before
    // the shared start's key, those of Sharing() begin with it (Key leaves it off), and those of
    // After() come after it. Without a shared start every keyed text is in Sharing().
    const std::vector<int>& Before() const { return FBefore; }
    const std::vector<int>& Sharing() const { return FSharing; }
    const std::vector<int>& After() const { return FAfter; }

    // The texts without a key, which only lstrcmp orders; in slot order.
    const std::vector<int>& Unkeyed() const { return FUnkeyed; }

private:
    std::string_view SharedStart(std::span<const std::string* const> texts, const TPrimaryShortcut& shortcut);
    void Place(std::vector<int>& group, std::size_t slot, std::size_t start, std::size_t length)
    {
        FPlaces[slot] = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)};
        group.push_back(static_cast<int>(slot));
    }
    void PlaceWholeKey(std::size_t slot, std::size_t start, std::size_t length);

    std::vector<std::uint8_t> FBytes;
    struct KeyPlace {
        std::uint32_t Start;
        std::uint32_t Length;
    };
    std::vector<KeyPlace> FPlaces;
    // The key of the start that most texts share (SharedStart), empty without one.
    std::vector<std::uint8_t> FSharedKey;
    std::vector<int> FBefore;
    std::vector<int> FSharing;
    std::vector<int> FAfter;
    std::vector<int> FUnkeyed;
};
