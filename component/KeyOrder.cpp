/*
 * Sorts texts into lstrcmp's order and returns their slots, the later slot first among equal
 * texts. LstrcmpOrder compares texts directly when the shortcut has no primary keys; otherwise
 * KeyOrder sorts the keyed slots group by group and merges in the texts without a key. One
 * EqualKeyOrder serves the groups, the unkeyed texts and the merge, so they agree on a single
 * order.
 */
#include "component/KeyOrder.h"

#include "component/KeyBlock.h"
#include "component/RadixOrder.h"
#include "platform/lists/FetchAhead.h"
#include "platform/text/Lstrcmp.h"

#include <algorithm>
#include <span>
#include <string>

std::vector<int> KeyOrder(std::vector<const std::string*> texts, const TPrimaryShortcut& shortcut,
                          const UCollator* collator, const TextCompare& compare)
{
    const KeyBlock block(texts, shortcut);
    EqualKeyOrder sameKey(texts, collator, compare);
    std::vector<int> keyed;
    keyed.reserve(texts.size());
    // The groups' key ranges follow one another, so appending them in this sequence leaves keyed
    // sorted as a whole.
    for (const std::vector<int>* group : {&block.Before(), &block.Sharing(), &block.After()})
        AppendInKeyOrder(*group, block, sameKey, keyed);
    if (block.Unkeyed().empty())
        return keyed;
    std::vector<int> unkeyed = block.Unkeyed();
    sameKey.Order(unkeyed);
    std::vector<int> order(keyed.size() + unkeyed.size());
    // The merge needs both lists sorted by Before already. Before never ties two different slots,
    // so the result is fully determined.
    std::merge(keyed.begin(), keyed.end(), unkeyed.begin(), unkeyed.end(), order.begin(),
               [&sameKey](int a, int b) { return sameKey.Before(a, b); });
    return order;
}

std::vector<int> LstrcmpOrder(std::span<const std::string> items)
{
    const std::size_t count = items.size();
    // No comparison to make: the collator is not opened for it (opening it costs memory).
    if (count < 2)
        return std::vector<int>(count, 0);
    const TPrimaryShortcut& shortcut = SystemShortcutFor(count);
    if (!shortcut.HasPrimaryKeys()) {
        // No text has a key (a short list before the tables are made): the order is lstrcmp's
        // alone, the later first among equal texts.
        std::vector<int> order(count);
        for (std::size_t i = 0; i < count; ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [items](int a, int b) {
            const int compared = lstrcmp(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
            // Equal texts at slots 0 and 3 come out as 3, 0.
            return compared < 0 || (compared == 0 && a > b);
        });
        return order;
    }
    std::vector<const std::string*> texts(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + FetchAhead < count)
            __builtin_prefetch(items[i + FetchAhead].data());
        // Only addresses are kept, so the items must stay in place until KeyOrder returns.
        texts[i] = &items[i];
    }
    static const TextCompare byLstrcmp = [](const std::string& s1, const std::string& s2) { return lstrcmp(s1, s2); };
    return KeyOrder(std::move(texts), shortcut, SystemCollator(), byLstrcmp);
}

bool LstrcmpOrderUsesKeys()
{
    return SystemShortcut().HasPrimaryKeys();
}
