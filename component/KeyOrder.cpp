#include "component/KeyOrder.h"

#include "platform/lists/FetchAhead.h"
#include "platform/text/Lstrcmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The keys lie in one block in the items' order, and what is sorted are numbers of eight bytes:
// the next six bytes of an item's key above the item's slot. Most steps of the sort move such
// numbers and read no text; a long run of them is sorted by its bytes (a radix sort, a pass for
// each byte in which the numbers differ), a short one by comparing. Numbers whose six bytes
// agree are sorted again by the six after them, each such run on its own, until their keys end;
// only texts whose keys are the same, and texts without a key, are compared with lstrcmp. So a
// sort reads each key a few times in order, rather than reaching the texts in the order a binary
// search probes them.

namespace {

using Sorted = std::uint64_t;
// A slot is an item's index before the sort, and the list box holds at most 32,767 items.
constexpr int SlotBits = 16;
constexpr std::size_t HeadBytes = 6;
// Item texts are this long at most, nearly always; the block grows for a longer one.
constexpr std::size_t MaxTextLength = 255;
// Below this many numbers, comparing is quicker than six passes over them.
constexpr std::size_t RadixFrom = 256;

int SlotOf(Sorted value)
{
    return static_cast<int>(value & ((Sorted{1} << SlotBits) - 1));
}

Sorted HeadOf(Sorted value)
{
    return value >> SlotBits;
}

class KeySort {
public:
    KeySort(std::vector<const std::string*> texts, const TPrimaryShortcut& shortcut, const TextCompare& compare)
        : FTexts(std::move(texts)), FShortcut(shortcut), FCompare(compare)
    {
        const std::size_t shared = SharedStart();
        FKeyPlaces.resize(FTexts.size());
        FKeyed.reserve(FTexts.size());
        // Most characters have one weight: a block of the texts' length mostly holds every key.
        std::size_t length = 0;
        for (const std::string* text : FTexts)
            length += text->size() - shared;
        FBlock.resize(length + TPrimaryShortcut::MaxKeyWeights * MaxTextLength + sizeof(std::uint64_t));
        std::size_t used = 0;
        for (std::size_t i = 0; i < FTexts.size(); ++i) {
            const std::string_view text = *FTexts[i];
            // Room for the longest key the text may have, and for a head read at its end.
            const std::size_t room =
                used + TPrimaryShortcut::MaxKeyWeights * (text.size() - shared) + sizeof(std::uint64_t);
            if (room > FBlock.size())
                FBlock.resize(std::max(room, 2 * FBlock.size()));
            const unsigned char before = shared > 0 ? static_cast<unsigned char>(text[shared - 1]) : 0;
            if (const std::uint8_t* end =
                    FShortcut.WritePrimaryKey(text.substr(shared), FBlock.data() + used, before)) {
                const auto length = static_cast<std::size_t>(end - (FBlock.data() + used));
                FKeyPlaces[i] = {static_cast<std::uint32_t>(used), static_cast<std::uint32_t>(length)};
                // The first head while the key is at hand.
                FKeyed.push_back(WithHead(static_cast<int>(i), 0));
                used += length;
            } else {
                FUnkeyed.push_back(static_cast<int>(i));
            }
        }
        FScratch.resize(FKeyed.size());
    }

    std::vector<int> Order()
    {
        SortHeaded(FKeyed, 0);
        std::vector<int> keyed;
        keyed.reserve(FKeyed.size());
        for (const Sorted value : FKeyed)
            keyed.push_back(SlotOf(value));
        if (FUnkeyed.empty())
            return keyed;
        const auto before = [this](int a, int b) { return Before(a, b); };
        std::sort(FUnkeyed.begin(), FUnkeyed.end(), before);
        std::vector<int> order(keyed.size() + FUnkeyed.size());
        std::merge(keyed.begin(), keyed.end(), FUnkeyed.begin(), FUnkeyed.end(), order.begin(), before);
        return order;
    }

private:
    // How many bytes every text begins with alike, when those have a key: each text's key is then
    // made from where the texts begin to differ, as the keys' shared start decides nothing. 0
    // otherwise.
    std::size_t SharedStart() const
    {
        if (FTexts.empty())
            return 0;
        const std::string_view first = *FTexts.front();
        std::size_t shared = first.size();
        for (std::size_t i = 1; i < FTexts.size() && shared > 0; ++i)
            shared = TPrimaryShortcut::CommonPrefix(first.substr(0, shared), *FTexts[i]);
        std::vector<std::uint8_t> key(TPrimaryShortcut::MaxKeyWeights * shared);
        return FShortcut.WritePrimaryKey(first.substr(0, shared), key.data()) ? shared : 0;
    }

    // The final order of two items: the comparison's, and the later item first among equal texts.
    bool Before(int a, int b) const
    {
        const int order = FCompare(*FTexts[static_cast<std::size_t>(a)], *FTexts[static_cast<std::size_t>(b)]);
        return order < 0 || (order == 0 && a > b);
    }

    // The six bytes of the slot's key from offset, 0 past its end, above the slot.
    Sorted WithHead(int slot, std::size_t offset) const
    {
        const KeyPlace place = FKeyPlaces[static_cast<std::size_t>(slot)];
        const std::size_t length = place.Length;
        if (offset >= length)
            return static_cast<Sorted>(slot);
        std::uint64_t bytes;
        std::memcpy(&bytes, FBlock.data() + place.Start + offset, sizeof bytes);
        if constexpr (std::endian::native == std::endian::little)
            bytes = __builtin_bswap64(bytes);
        const std::size_t left = std::min(length - offset, HeadBytes);
        bytes &= ~(~std::uint64_t{0} >> (8 * left));
        return (bytes >> (8 * (sizeof bytes - HeadBytes)) << SlotBits) | static_cast<Sorted>(slot);
    }

    // Sorts items whose keys agree before offset.
    void SortRun(std::span<Sorted> run, std::size_t offset)
    {
        LoadHeads(run, offset);
        SortHeaded(run, offset);
    }

    void LoadHeads(std::span<Sorted> run, std::size_t offset) const
    {
        for (Sorted& value : run)
            value = WithHead(SlotOf(value), offset);
    }

    // The same, their heads at offset loaded.
    void SortHeaded(std::span<Sorted> run, std::size_t offset)
    {
        for (;;) {
            if (run.size() < 2)
                return;
            const Sorted first = HeadOf(run.front());
            if (std::all_of(run.begin(), run.end(), [first](Sorted value) { return HeadOf(value) == first; })) {
                if (KeysEndWithin(run.front(), offset)) {
                    Settle(run);
                    return;
                }
                offset += HeadBytes;
                LoadHeads(run, offset);
                continue;
            }
            if (run.size() >= RadixFrom)
                RadixSort(run);
            else
                std::sort(run.begin(), run.end());
            for (auto begin = run.begin(); begin != run.end();) {
                const Sorted head = HeadOf(*begin);
                const auto end = std::find_if(begin, run.end(), [head](Sorted value) { return HeadOf(value) != head; });
                if (end - begin > 1) {
                    const std::span<Sorted> agreeing(begin, end);
                    if (KeysEndWithin(agreeing.front(), offset))
                        Settle(agreeing);
                    else
                        SortRun(agreeing, offset + HeadBytes);
                }
                begin = end;
            }
            return;
        }
    }

    // Whether the key ends within the head at offset. Heads that agree with room left after a
    // key's end hold the whole key: the keys are then the same, and so is their length (no rank
    // is 0).
    bool KeysEndWithin(Sorted value, std::size_t offset) const
    {
        return offset + HeadBytes >= FKeyPlaces[static_cast<std::size_t>(SlotOf(value))].Length;
    }

    // By the heads, a stable pass for each of their bytes from the last, skipping the bytes in
    // which all agree.
    void RadixSort(std::span<Sorted> run)
    {
        const std::span<Sorted> scratch(FScratch.data(), run.size());
        for (std::size_t byte = 0; byte < HeadBytes; ++byte) {
            const int shift = SlotBits + 8 * static_cast<int>(byte);
            std::array<std::uint32_t, 256> counts{};
            for (const Sorted value : run)
                ++counts[(value >> shift) & 0xFF];
            if (counts[(run.front() >> shift) & 0xFF] == run.size())
                continue;
            std::uint32_t start = 0;
            for (std::uint32_t& count : counts)
                start += std::exchange(count, start);
            for (const Sorted value : run)
                scratch[counts[(value >> shift) & 0xFF]++] = value;
            std::copy(scratch.begin(), scratch.end(), run.begin());
        }
    }

    // Items with the same key, in their final order.
    void Settle(std::span<Sorted> run) const
    {
        std::sort(run.begin(), run.end(), [this](Sorted a, Sorted b) { return Before(SlotOf(a), SlotOf(b)); });
    }

    std::vector<const std::string*> FTexts;
    const TPrimaryShortcut& FShortcut;
    const TextCompare& FCompare;
    std::vector<std::uint8_t> FBlock;
    // Where each item's key lies in the block, by slot.
    struct KeyPlace {
        std::uint32_t Start;
        std::uint32_t Length;
    };
    std::vector<KeyPlace> FKeyPlaces;
    // The keyed items' slots, then the numbers that are sorted.
    std::vector<Sorted> FKeyed;
    std::vector<Sorted> FScratch;
    std::vector<int> FUnkeyed;
};

} // namespace

std::vector<int> KeyOrder(std::vector<const std::string*> texts, const TPrimaryShortcut& shortcut,
                          const TextCompare& compare)
{
    return KeySort(std::move(texts), shortcut, compare).Order();
}

std::vector<int> LstrcmpOrder(const TStrings& items)
{
    const int count = items.Count();
    // No comparison to make: the collator is not opened for it (opening it costs memory).
    if (count < 2)
        return std::vector<int>(static_cast<std::size_t>(count), 0);
    std::vector<const std::string*> texts(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i + static_cast<int>(FetchAhead) < count)
            __builtin_prefetch(items.Strings(i + static_cast<int>(FetchAhead)).data());
        texts[static_cast<std::size_t>(i)] = &items.Strings(i);
    }
    static const TextCompare byLstrcmp = [](const std::string& s1, const std::string& s2) { return lstrcmp(s1, s2); };
    return KeyOrder(std::move(texts), SystemShortcut(), byLstrcmp);
}

bool LstrcmpOrderUsesKeys()
{
    return SystemShortcut().HasPrimaryKeys();
}
