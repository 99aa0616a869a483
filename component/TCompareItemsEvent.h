#pragma once
// The sorting list box's comparison event: a member function bound to an object, or empty.
// Control is the list box that asks; the handler sets leg negative when S1 goes before S2,
// zero when they rank equal and positive when S1 goes after S2. S1 and S2 are the items' own
// texts, valid until the handler returns; a handler that changes the list box's items while it
// sorts them makes the sort fail with the list's index error or a wrong order, never read a
// text that is gone.

#include "platform/events/TMethodEvent.h"

#include <string>

using TCompareItemsEvent =
    TMethodEvent<TWinControl* /*Control*/, const std::string& /*S1*/, const std::string& /*S2*/, int& /*leg*/>;
