#include "component/EqualKeyOrder.h"

#include "platform/text/TPrimaryShortcut.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Runs shorter than this are compared pair by pair: a sort key costs about what a comparison
// does, and a short run makes few comparisons.
constexpr std::size_t SortKeysFrom = 6;

} // namespace

void EqualKeyOrder::Order(std::span<int> slots)
{
    if (slots.size() < 2)
        return;
    if (!GroupIdentical(slots))
        return;
    if (slots.size() < SortKeysFrom || !MakeSortKeys()) {
        std::sort(slots.begin(), slots.end(), [this](int a, int b) { return Before(a, b); });
        return;
    }
    const auto wholeKey = [this](std::uint32_t group) {
        return std::string_view(reinterpret_cast<const char*>(FKeyBytes.data()) + FKeyStarts[group],
                                FKeyStarts[group + 1] - FKeyStarts[group]);
    };
    // The start that every key of the run shares (their primary weights, mostly) is compared once.
    std::size_t shared = wholeKey(0).size();
    for (std::uint32_t group = 1; group + 1 < FKeyStarts.size() && shared > 0; ++group)
        shared = TPrimaryShortcut::CommonPrefix(wholeKey(0).substr(0, shared), wholeKey(group));
    const auto key = [&](std::uint32_t group) { return wholeKey(group).substr(shared); };
    std::sort(FMembers.begin(), FMembers.end(), [&](const Member& a, const Member& b) {
        if (a.Group == b.Group)
            return a.Slot > b.Slot;
        const int order = key(a.Group).compare(key(b.Group));
        if (order != 0)
            return order < 0;
        // The same sort key: canonically equivalent texts, or bytes that are not UTF-8.
        return Before(a.Slot, b.Slot);
    });
    std::transform(FMembers.begin(), FMembers.end(), slots.begin(), [](const Member& member) { return member.Slot; });
}

// Orders the slots by their texts' bytes, the later slot first among identical texts, and numbers
// each group of identical texts (FMembers, FGroupSlots). Returns false when they are all
// identical: the order is then final.
bool EqualKeyOrder::GroupIdentical(std::span<int> slots)
{
    const std::string& first = Text(slots.front());
    if (std::all_of(slots.begin() + 1, slots.end(), [&](int slot) { return Text(slot) == first; })) {
        // The slots of a run come in ascending order, but for the texts without a key.
        if (std::is_sorted(slots.begin(), slots.end()))
            std::reverse(slots.begin(), slots.end());
        else
            std::sort(slots.begin(), slots.end(), std::greater<>());
        return false;
    }
    std::sort(slots.begin(), slots.end(), [this](int a, int b) {
        const int order = Text(a).compare(Text(b));
        return order < 0 || (order == 0 && a > b);
    });
    FMembers.clear();
    FGroupSlots.clear();
    for (const int slot : slots) {
        if (FGroupSlots.empty() || Text(FGroupSlots.back()) != Text(slot))
            FGroupSlots.push_back(slot);
        FMembers.push_back({slot, static_cast<std::uint32_t>(FGroupSlots.size() - 1)});
    }
    return true;
}

// The sort key of each group's text. Returns false for a text that is not well-formed UTF-8,
// whose characters ICU's conversion and its collation need not read alike.
bool EqualKeyOrder::MakeSortKeys()
{
    if (!FTertiary) {
        UErrorCode status = U_ZERO_ERROR;
        FTertiary.reset(ucol_clone(FCollator, &status));
        if (U_FAILURE(status))
            return false;
        ucol_setStrength(FTertiary.get(), UCOL_TERTIARY);
    }
    FKeyBytes.clear();
    FKeyStarts.assign(1, 0);
    for (const int slot : FGroupSlots) {
        const std::string& text = Text(slot);
        // No character takes more units of UTF-16 than bytes of UTF-8.
        FWide.resize(text.size());
        int32_t wideLength = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8(FWide.data(), static_cast<int32_t>(FWide.size()), &wideLength, text.data(),
                      static_cast<int32_t>(text.size()), &status);
        if (U_FAILURE(status))
            return false;
        const std::size_t start = FKeyBytes.size();
        std::size_t room = 4 * static_cast<std::size_t>(wideLength) + 16;
        for (;;) {
            FKeyBytes.resize(start + room);
            const auto length = static_cast<std::size_t>(ucol_getSortKey(
                FTertiary.get(), FWide.data(), wideLength, FKeyBytes.data() + start, static_cast<int32_t>(room)));
            if (length <= room) {
                FKeyBytes.resize(start + length);
                break;
            }
            room = length;
        }
        FKeyStarts.push_back(static_cast<std::uint32_t>(FKeyBytes.size()));
    }
    return true;
}
