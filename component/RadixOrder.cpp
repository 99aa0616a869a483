#include "component/RadixOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

std::uint64_t BigEndianWord(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

// A slot is an item's index before the sort, and the list box holds at most 32,767 items.
constexpr int SlotBits = 16;
// Lists of fewer texts than this are ordered by comparing heads of 14 bytes, which mostly decide
// every pair of a phone list at once; longer ones by radix passes over heads of six bytes, whose
// numbers are half as large to move (measured on the phone set at 1,000, 4,000 and 32,767 items).
constexpr std::size_t WideHeadsBelow = 2048;

// What is sorted: a key's next bytes, 0 past its end, above the slot of its text, so that
// comparing two compares their heads, then their slots. HeadedSlot is std::uint64_t or, for
// wider heads, unsigned __int128.
template <class HeadedSlot>
class KeyRadixSort {
    static constexpr std::size_t HeadBytes = (sizeof(HeadedSlot) * 8 - SlotBits) / 8;
    static_assert(KeyBlock::ReadPastEnd >= sizeof(HeadedSlot));
    // Below this many numbers, comparing is quicker than six passes over them (measured on the
    // phone set: from 96 on the passes win, and 96 took its sort at 32,767 items 17 % below
    // 256's). Wide heads are only compared.
    static constexpr std::size_t RadixFrom = sizeof(HeadedSlot) == 8 ? 96 : SIZE_MAX;

    static int SlotOf(HeadedSlot value) { return static_cast<int>(value & ((HeadedSlot{1} << SlotBits) - 1)); }
    static HeadedSlot HeadOf(HeadedSlot value) { return value >> SlotBits; }

public:
    KeyRadixSort(const KeyBlock& block, EqualKeyOrder& sameKey) : FBlock(block), FSameKey(sameKey) {}

    void Append(std::span<const int> slots, std::vector<int>& order)
    {
        std::vector<HeadedSlot> run(slots.begin(), slots.end());
        if (run.size() >= RadixFrom)
            FScratch.resize(run.size());
        OrderFrom(run, 0);
        for (const HeadedSlot value : run)
            order.push_back(SlotOf(value));
    }

private:
    // The slot's head from offset in its key, above the slot.
    HeadedSlot WithHead(int slot, std::size_t offset) const
    {
        const std::span<const std::uint8_t> key = FBlock.Key(slot);
        if (offset >= key.size())
            return static_cast<HeadedSlot>(slot);
        // The key's words, one or two, in their order (shifted in two steps, as a shift by all 64
        // bits of a one-word head would be undefined).
        HeadedSlot bytes = 0;
        for (std::size_t word = 0; word < sizeof bytes; word += sizeof(std::uint64_t))
            bytes = (bytes << 63 << 1) | BigEndianWord(key.data() + offset + word);
        const std::size_t left = std::min(key.size() - offset, HeadBytes);
        bytes &= ~(~HeadedSlot{0} >> (8 * left));
        return bytes | static_cast<HeadedSlot>(slot);
    }

    // Orders a run of items whose keys agree before offset.
    void OrderFrom(std::span<HeadedSlot> run, std::size_t offset)
    {
        LoadHeads(run, offset);
        OrderHeaded(run, offset);
    }

    // The heads are read once every key is written: a head read right after its key's bytes
    // were stored, one or two at a time, would wait for the stores to reach the cache.
    void LoadHeads(std::span<HeadedSlot> run, std::size_t offset) const
    {
        for (HeadedSlot& value : run)
            value = WithHead(SlotOf(value), offset);
    }

    // The same, their heads at offset loaded. A run whose heads all agree (texts with a long
    // start in common) passes over all of its keys' common part at once.
    void OrderHeaded(std::span<HeadedSlot> run, std::size_t offset)
    {
        for (;;) {
            if (run.size() < 2)
                return;
            const HeadedSlot first = HeadOf(run.front());
            if (!std::all_of(run.begin(), run.end(), [first](HeadedSlot value) { return HeadOf(value) == first; }))
                break;
            if (KeysEndWithin(run.front(), offset)) {
                OrderSameKeys(run);
                return;
            }
            offset += CommonKeyLength(run, offset);
            LoadHeads(run, offset);
        }
        // Wide heads are only compared: their radix passes are not even compiled.
        if constexpr (RadixFrom != SIZE_MAX)
            if (run.size() >= RadixFrom) {
                OrderByHeadBytes(run);
                OrderAgreeingHeads(run, offset);
                return;
            }
        std::sort(run.begin(), run.end());
        OrderAgreeingHeads(run, offset);
    }

    // Orders again, by their keys after the heads, the items of a run sorted by its heads whose
    // heads are the same.
    void OrderAgreeingHeads(std::span<HeadedSlot> run, std::size_t offset)
    {
        for (auto begin = run.begin(); begin != run.end();) {
            const HeadedSlot head = HeadOf(*begin);
            const auto end =
                std::find_if(begin + 1, run.end(), [head](HeadedSlot value) { return HeadOf(value) != head; });
            if (end - begin > 1) {
                const std::span<HeadedSlot> agreeing(begin, end);
                if (KeysEndWithin(agreeing.front(), offset))
                    OrderSameKeys(agreeing);
                else
                    OrderFrom(agreeing, offset + HeadBytes);
            }
            begin = end;
        }
    }

    // How many bytes from offset every key of the run has in common, all of them read once. As
    // its heads agree and its first key goes on after the head, that is at least a head.
    std::size_t CommonKeyLength(std::span<const HeadedSlot> run, std::size_t offset) const
    {
        const std::string_view first = KeyFrom(run.front(), offset);
        std::size_t common = first.size();
        for (const HeadedSlot value : run.subspan(1)) {
            common = TPrimaryShortcut::CommonPrefix(first.substr(0, common), KeyFrom(value, offset));
            if (common <= HeadBytes)
                break;
        }
        return common;
    }

    std::string_view KeyFrom(HeadedSlot value, std::size_t offset) const
    {
        const std::span<const std::uint8_t> key = FBlock.Key(SlotOf(value));
        return {reinterpret_cast<const char*>(key.data()) + offset, key.size() - offset};
    }

    // Whether the key ends within the head at offset. Heads that agree with room left after a
    // key's end hold the whole key: the keys are then the same, and so is their length (no rank
    // is 0).
    bool KeysEndWithin(HeadedSlot value, std::size_t offset) const
    {
        return offset + HeadBytes >= FBlock.Key(SlotOf(value)).size();
    }

    // Orders a run by its heads: a stable pass for each of their bytes from the last, skipping
    // the bytes in which all agree. Every byte's counts are made in one pass over the run.
    void OrderByHeadBytes(std::span<HeadedSlot> run)
    {
        const std::span<HeadedSlot> scratch(FScratch.data(), run.size());
        std::array<std::array<std::uint32_t, 256>, HeadBytes> counts{};
        for (const HeadedSlot value : run) {
            const HeadedSlot head = HeadOf(value);
            for (std::size_t byte = 0; byte < HeadBytes; ++byte)
                ++counts[byte][(head >> (8 * byte)) & 0xFF];
        }
        // Each pass reads one of the two and writes the other.
        std::span<HeadedSlot> from = run;
        std::span<HeadedSlot> to = scratch;
        for (std::size_t byte = 0; byte < HeadBytes; ++byte) {
            const int shift = SlotBits + 8 * static_cast<int>(byte);
            std::array<std::uint32_t, 256>& places = counts[byte];
            if (places[(from.front() >> shift) & 0xFF] == from.size())
                continue;
            std::uint32_t start = 0;
            for (std::uint32_t& count : places)
                start += std::exchange(count, start);
            for (const HeadedSlot value : from)
                to[places[(value >> shift) & 0xFF]++] = value;
            std::swap(from, to);
        }
        if (from.data() != run.data())
            std::copy(from.begin(), from.end(), run.begin());
    }

    // Items with the same key, in their final order.
    void OrderSameKeys(std::span<HeadedSlot> run)
    {
        FSameKeySlots.resize(run.size());
        std::transform(run.begin(), run.end(), FSameKeySlots.begin(), SlotOf);
        FSameKey.Order(FSameKeySlots);
        std::transform(FSameKeySlots.begin(), FSameKeySlots.end(), run.begin(),
                       [](int slot) { return static_cast<HeadedSlot>(slot); });
    }

    const KeyBlock& FBlock;
    EqualKeyOrder& FSameKey;
    std::vector<int> FSameKeySlots;
    std::vector<HeadedSlot> FScratch;
};

// The order of two keys: their bytes, then their length.
int CompareKeys(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return order != 0 ? order : (a.size() > b.size()) - (a.size() < b.size());
}

void AppendInRadixOrder(std::span<const int> slots, const KeyBlock& block, EqualKeyOrder& sameKey,
                        std::vector<int>& order)
{
    __extension__ using WideHeadedSlot = unsigned __int128;
    if (slots.size() < WideHeadsBelow)
        KeyRadixSort<WideHeadedSlot>(block, sameKey).Append(slots, order);
    else
        KeyRadixSort<std::uint64_t>(block, sameKey).Append(slots, order);
}

} // namespace

// A list that is in order already, but for the texts added at its end, is read once for the
// length of its ordered start: only the rest is sorted, then merged with it.
void AppendInKeyOrder(std::span<const int> slots, const KeyBlock& block, EqualKeyOrder& sameKey,
                      std::vector<int>& order)
{
    std::size_t ordered = slots.empty() ? 0 : 1;
    while (ordered < slots.size() && CompareKeys(block.Key(slots[ordered - 1]), block.Key(slots[ordered])) <= 0)
        ++ordered;
    if (ordered < slots.size() / 2) {
        AppendInRadixOrder(slots, block, sameKey, order);
        return;
    }
    std::vector<int> start(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(ordered));
    for (auto run = start.begin(); run != start.end();) {
        const auto end = std::find_if(run + 1, start.end(),
                                      [&](int slot) { return CompareKeys(block.Key(*run), block.Key(slot)) != 0; });
        sameKey.Order(std::span<int>(run, end));
        run = end;
    }
    std::vector<int> rest;
    AppendInRadixOrder(slots.subspan(ordered), block, sameKey, rest);
    std::merge(start.begin(), start.end(), rest.begin(), rest.end(), std::back_inserter(order), [&](int a, int b) {
        const int byKey = CompareKeys(block.Key(a), block.Key(b));
        return byKey < 0 || (byKey == 0 && sameKey.Before(a, b));
    });
}
