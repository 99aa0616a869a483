#pragma once
// The sorting list box's comparison event: a member function bound to an object, or empty.
// Control is the list box that asks; the handler sets leg negative when S1 goes before S2,
// zero when they rank equal and positive when S1 goes after S2. S1 and S2 are the items' own
// texts, valid until the handler changes the items or returns.
//
// What a handler may do to the list box while it sorts, and what then happens:
// - Assign OnCompare (the same event, another or the empty one): that sorts the items at once,
//   inside the sort, as every assignment does. The sort then goes on, asking every further
//   comparison of the event assigned last (through CompareItems, which reads OnCompare anew each
//   time), on the items as the inner sort left them; its own reorder at the end has the last
//   word. No item is lost or doubled, and each keeps its data value.
// - Set Sorted: the reorder at the end leaves the items as the list box's sorted insertion
//   would, so sorted when Sorted is then true.
// - Delete or add items: the sort fails with EListError "List index out of bounds" before it
//   reorders anything; the items are as the handler left them.
// - Replace items by as many others: the sort orders those, passing their texts to the handler.

#include "platform/events/TMethodEvent.h"

#include <string>

using TCompareItemsEvent =
    TMethodEvent<TWinControl* /*Control*/, const std::string& /*S1*/, const std::string& /*S2*/, int& /*leg*/>;
