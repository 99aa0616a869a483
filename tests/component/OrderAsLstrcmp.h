#pragma once
// The check the sort's fast paths answer to in the list box: without an event, items are in the
// order, equal texts and data values included, that a handler calling lstrcmp gives.

#include "component/TQuorvel.h"
#include "platform/text/Lstrcmp.h"
#include "tests/support/ItemContents.h"

#include <gtest/gtest.h>

// Sorts the items in two list boxes, one without an event and one with a handler calling lstrcmp,
// sorts times over, and expects the same contents after each sort.
inline void ExpectEmptyEventOrdersAsLstrcmp(const Pairs& items, int sorts = 1)
{
    struct ByLstrcmp {
        void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg) { leg = lstrcmp(S1, S2); }
    } byLstrcmp;
    TQuorvel byEvent(nullptr);
    TQuorvel withoutEvent(nullptr);
    AddAll(byEvent.Items(), items);
    AddAll(withoutEvent.Items(), items);
    for (int sort = 1; sort <= sorts; ++sort) {
        SCOPED_TRACE(sort);
        byEvent.SetOnCompare(TCompareItemsEvent::Bind<&ByLstrcmp::Compare>(&byLstrcmp));
        withoutEvent.SetOnCompare({});
        EXPECT_EQ(Contents(withoutEvent.Items()), Contents(byEvent.Items()));
    }
}
