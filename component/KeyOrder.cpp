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
// Below this many numbers, comparing is quicker than six passes over them (measured on the phone
// set: from 96 on the passes win, and 96 took its sort at 32,767 items 17 % below 256's).
constexpr std::size_t RadixFrom = 96;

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
        const std::string_view shared = SharedStart();
        FKeyPlaces.resize(FTexts.size());
        FMiddle.reserve(FTexts.size());
        // Most characters have one weight: a block of the texts' length mostly holds every key.
        std::size_t length = 0;
        for (const std::string* text : FTexts)
            length += text->size();
        if (!shared.empty())
            length -= std::min(length, shared.size() * FTexts.size());
        FBlock.resize(length + TPrimaryShortcut::MaxKeyWeights * MaxTextLength + sizeof(std::uint64_t));
        std::size_t used = 0;
        for (std::size_t i = 0; i < FTexts.size(); ++i) {
            const std::string_view text = *FTexts[i];
            const bool sharing = !shared.empty() && text.substr(0, shared.size()) == shared;
            const std::string_view keyed = sharing ? text.substr(shared.size()) : text;
            // Room for the longest key the text may have, and for a head read at its end.
            const std::size_t room = used + TPrimaryShortcut::MaxKeyWeights * keyed.size() + sizeof(std::uint64_t);
            if (room > FBlock.size())
                FBlock.resize(std::max(room, 2 * FBlock.size()));
            const unsigned char before = sharing ? static_cast<unsigned char>(shared.back()) : 0;
            std::uint8_t* const start = FBlock.data() + used;
            const std::uint8_t* const end = FShortcut.WritePrimaryKey(keyed, start, before);
            if (!end) {
                FUnkeyed.push_back(static_cast<int>(i));
                continue;
            }
            const auto keyLength = static_cast<std::size_t>(end - start);
            if (sharing)
                Place(FMiddle, i, used, keyLength);
            else
                PlaceWholeKey(i, used, keyLength);
            used += keyLength;
        }
        FScratch.resize(std::max({FLower.size(), FMiddle.size(), FUpper.size()}));
    }

    std::vector<int> Order()
    {
        std::vector<int> keyed;
        keyed.reserve(FLower.size() + FMiddle.size() + FUpper.size());
        for (std::vector<Sorted>* group : {&FLower, &FMiddle, &FUpper}) {
            SortRun(*group, 0);
            for (const Sorted value : *group)
                keyed.push_back(SlotOf(value));
        }
        if (FUnkeyed.empty())
            return keyed;
        const auto before = [this](int a, int b) { return Before(a, b); };
        std::sort(FUnkeyed.begin(), FUnkeyed.end(), before);
        std::vector<int> order(keyed.size() + FUnkeyed.size());
        std::merge(keyed.begin(), keyed.end(), FUnkeyed.begin(), FUnkeyed.end(), order.begin(), before);
        return order;
    }

private:
    // The start that most texts share, when it has a key (empty otherwise): the texts that begin
    // with it get keys from where it ends, as its key decides nothing among them, and every other
    // text's key is set before or after all of theirs, or among them, by how it compares with
    // the shared start's key (FSharedKey). So a list of texts with a long start in common builds
    // short keys, even when some texts begin otherwise. The start is what a text (the first or
    // the middle one) shares with three in four of a sample of the others.
    std::string_view SharedStart()
    {
        constexpr std::size_t Samples = 32;
        // A shorter start is passed over as quickly as it is read.
        constexpr std::size_t Shortest = 16;
        if (FTexts.size() < 2)
            return {};
        std::string_view best;
        for (const std::size_t candidate : {std::size_t{0}, FTexts.size() / 2}) {
            const std::string_view text = *FTexts[candidate];
            std::array<std::size_t, Samples> shares{};
            for (std::size_t sample = 0; sample < Samples; ++sample) {
                const std::size_t other = (candidate + 1 + sample * (FTexts.size() - 1) / Samples) % FTexts.size();
                shares[sample] = TPrimaryShortcut::CommonPrefix(text, *FTexts[other]);
            }
            const auto quarter = shares.begin() + Samples / 4;
            std::nth_element(shares.begin(), quarter, shares.end());
            if (*quarter > best.size())
                best = text.substr(0, *quarter);
        }
        if (best.size() < Shortest)
            return {};
        FSharedKey.resize(TPrimaryShortcut::MaxKeyWeights * best.size() + 1);
        const std::uint8_t* const end = FShortcut.WritePrimaryKey(best, FSharedKey.data());
        if (!end)
            return {};
        FSharedKey.resize(static_cast<std::size_t>(end - FSharedKey.data()));
        return best;
    }

    void Place(std::vector<Sorted>& group, std::size_t slot, std::size_t start, std::size_t length)
    {
        FKeyPlaces[slot] = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)};
        // The heads are read once every key is written: a head read right after its key's bytes
        // were stored, one or two at a time, waits for the stores to reach the cache.
        group.push_back(static_cast<Sorted>(slot));
    }

    // A key of a whole text that does not begin with the shared start: before every key that
    // begins with the shared start's key, after all of them, or, when it begins so too, among
    // them by what follows.
    void PlaceWholeKey(std::size_t slot, std::size_t start, std::size_t length)
    {
        const std::size_t shared = FSharedKey.size();
        const std::size_t common = std::min(length, shared);
        const int order = common == 0 ? 0 : std::memcmp(FBlock.data() + start, FSharedKey.data(), common);
        if (order == 0 && length >= shared)
            Place(FMiddle, slot, start + shared, length - shared);
        else if (order < 0 || (order == 0 && length < shared))
            Place(FLower, slot, start, length);
        else
            Place(FUpper, slot, start, length);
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
                offset += CommonKeyLength(run, offset);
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

    // How many bytes from offset every key of the run has in common, all of them read once: a run
    // whose heads agree there passes over all of its common part at once. As its heads agree and
    // its first key goes on after the head, that is at least a head.
    std::size_t CommonKeyLength(std::span<const Sorted> run, std::size_t offset) const
    {
        const std::string_view first = KeyFrom(run.front(), offset);
        std::size_t common = first.size();
        for (const Sorted value : run.subspan(1)) {
            common = TPrimaryShortcut::CommonPrefix(first.substr(0, common), KeyFrom(value, offset));
            if (common <= HeadBytes)
                break;
        }
        return common;
    }

    std::string_view KeyFrom(Sorted value, std::size_t offset) const
    {
        const KeyPlace place = FKeyPlaces[static_cast<std::size_t>(SlotOf(value))];
        return {reinterpret_cast<const char*>(FBlock.data()) + place.Start + offset, place.Length - offset};
    }

    // Whether the key ends within the head at offset. Heads that agree with room left after a
    // key's end hold the whole key: the keys are then the same, and so is their length (no rank
    // is 0).
    bool KeysEndWithin(Sorted value, std::size_t offset) const
    {
        return offset + HeadBytes >= FKeyPlaces[static_cast<std::size_t>(SlotOf(value))].Length;
    }

    // By the heads, a stable pass for each of their bytes from the last, skipping the bytes in
    // which all agree. Every byte's counts are made in one pass over the run.
    void RadixSort(std::span<Sorted> run)
    {
        const std::span<Sorted> scratch(FScratch.data(), run.size());
        std::array<std::array<std::uint32_t, 256>, HeadBytes> counts{};
        for (const Sorted value : run) {
            const Sorted head = HeadOf(value);
            for (std::size_t byte = 0; byte < HeadBytes; ++byte)
                ++counts[byte][(head >> (8 * byte)) & 0xFF];
        }
        // Each pass reads one of the two and writes the other.
        std::span<Sorted> from = run;
        std::span<Sorted> to = scratch;
        for (std::size_t byte = 0; byte < HeadBytes; ++byte) {
            const int shift = SlotBits + 8 * static_cast<int>(byte);
            std::array<std::uint32_t, 256>& places = counts[byte];
            if (places[(from.front() >> shift) & 0xFF] == from.size())
                continue;
            std::uint32_t start = 0;
            for (std::uint32_t& count : places)
                start += std::exchange(count, start);
            for (const Sorted value : from)
                to[places[(value >> shift) & 0xFF]++] = value;
            std::swap(from, to);
        }
        if (from.data() != run.data())
            std::copy(from.begin(), from.end(), run.begin());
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
    // The key of the shared start (SharedStart).
    std::vector<std::uint8_t> FSharedKey;
    // The keyed items' numbers, which are sorted: those whose keys come before the shared
    // start's key, those whose keys begin with it (without it), those after it.
    std::vector<Sorted> FLower;
    std::vector<Sorted> FMiddle;
    std::vector<Sorted> FUpper;
    std::vector<Sorted> FScratch;
    std::vector<int> FUnkeyed;
};

} // namespace

std::vector<int> KeyOrder(std::vector<const std::string*> texts, const TPrimaryShortcut& shortcut,
                          const TextCompare& compare)
{
    return KeySort(std::move(texts), shortcut, compare).Order();
}

std::vector<int> LstrcmpOrder(std::span<const std::string> items)
{
    const std::size_t count = items.size();
    // No comparison to make: the collator is not opened for it (opening it costs memory).
    if (count < 2)
        return std::vector<int>(count, 0);
    std::vector<const std::string*> texts(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + FetchAhead < count)
            __builtin_prefetch(items[i + FetchAhead].data());
        texts[i] = &items[i];
    }
    static const TextCompare byLstrcmp = [](const std::string& s1, const std::string& s2) { return lstrcmp(s1, s2); };
    return KeyOrder(std::move(texts), SystemShortcut(), byLstrcmp);
}

bool LstrcmpOrderUsesKeys()
{
    return SystemShortcut().HasPrimaryKeys();
}
