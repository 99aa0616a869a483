#pragma once
// The final order of texts whose primary keys are the same, or that have none, for the empty
// event's order (KeyOrder.h): ascending by the collation, and texts that compare equal in reverse
// of their slots. Identical texts are grouped first, by their bytes; the collation then reads
// each distinct text once, as an ICU sort key of the collator at the tertiary level (case and
// accents), and only texts whose sort keys are the same are compared. Why, and the test that
// holds it to the binary insertion: doc/sorting.md.

#include <unicode/ucol.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The collation's sign for two texts.
using TextCompare = std::function<int(const std::string&, const std::string&)>;

class EqualKeyOrder {
public:
    // Texts are what slots index; compare is the collation of collator, whose sort keys order
    // as compare does.
    EqualKeyOrder(std::span<const std::string* const> texts, const UCollator* collator, const TextCompare& compare)
        : FTexts(texts), FCollator(collator), FCompare(compare)
    {
    }

    // Whether the text at slot a comes before the one at b in the final order.
    bool Before(int a, int b) const
    {
        const int order = FCompare(Text(a), Text(b));
        return order < 0 || (order == 0 && a > b);
    }

    // Puts the slots into their final order.
    void Order(std::span<int> slots);

private:
    const std::string& Text(int slot) const { return *FTexts[static_cast<std::size_t>(slot)]; }
    bool GroupIdentical(std::span<int> slots);
    bool MakeSortKeys();

    struct CollatorCloser {
        void operator()(UCollator* collator) const { ucol_close(collator); }
    };

    std::span<const std::string* const> FTexts;
    const UCollator* FCollator;
    // The collator's clone at the tertiary level, made for the first run that needs sort keys.
    std::unique_ptr<UCollator, CollatorCloser> FTertiary;
    const TextCompare& FCompare;

    // A run's distinct texts (the first slot of each group of identical ones), the group of each
    // slot of the run, and each group's sort key.
    struct Member {
        int Slot;
        std::uint32_t Group;
    };
    std::vector<Member> FMembers;
    std::vector<int> FGroupSlots;
    std::vector<std::uint8_t> FKeyBytes;
    std::vector<std::uint32_t> FKeyStarts;
    std::u16string FWide;
};
