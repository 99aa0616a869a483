#pragma once
// The empty event's order: every item placed by lstrcmp, as the binary insertion places it
// (InsertionOrder.h). That is ascending lstrcmp order, and texts that compare equal (only
// canonically equivalent texts do) in reverse of their order before the sort. With the empty event no
// comparison is seen by anyone, so the order is computed from the texts' primary keys
// (TPrimaryShortcut::WritePrimaryKey): sorted by their keys, then by lstrcmp only where the keys
// are the same and for texts without a key. What the keys are, which characters have them in
// which locales and why, and the test that holds this order to the binary insertion's:
// doc/sorting.md.

#include "component/EqualKeyOrder.h"
#include "platform/text/TPrimaryShortcut.h"

#include <span>
#include <string>
#include <vector>

// Item i afterwards is the one that was at order[i]; items are the items' texts.
std::vector<int> LstrcmpOrder(std::span<const std::string> items);

// Whether LstrcmpOrder sorts by keys under the collator lstrcmp uses.
bool LstrcmpOrderUsesKeys();

// The same order of texts by another collation: compare is that collation (its sign), shortcut
// the one made from its collator, whose sort keys order as compare does. Text i afterwards is the
// one that was at order[i]. For tests in other locales than the one lstrcmp uses.
std::vector<int> KeyOrder(std::vector<const std::string*> texts, const TPrimaryShortcut& shortcut,
                          const UCollator* collator, const TextCompare& compare);
