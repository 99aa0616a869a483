#pragma once
// A list box that sorts its own items. Assigning its comparison event OnCompare switches the
// host list box's own sorting (Sorted) off and re-sorts the items at once, by a binary insertion
// sort that asks the event which of two texts comes first; with the empty event, in the order
// that sort gives by the locale comparison (KeyOrder.h). Each item's data value travels with its
// text. The control also expands tabs in its items and carries its version number in About.

#include "component/TCompareItemsEvent.h"
#include "platform/controls/TListBox.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

class TQuorvel : public TListBox {
    Q_OBJECT

public:
    explicit TQuorvel(QObject* owner);

    const TCompareItemsEvent& OnCompare() const { return FOnCompare; }
    // Stores the event and sorts, on every assignment.
    void SetOnCompare(const TCompareItemsEvent& value);

    // The control's version number. Every creation of the window sets it to the version
    // again, so a value written here lasts until then.
    double About() const { return FAbout; }
    void SetAbout(double value) { FAbout = value; }

    // Which of two texts comes first: the event's answer, or the locale comparison when the
    // event is empty. A result outside 16 bits keeps its sign. Inline, as the sort with an event
    // calls it for every comparison.
    std::int16_t CompareItems(const std::string& S1, const std::string& S2)
    {
        int leg = 0;
        if (FOnCompare)
            FOnCompare(this, S1, S2, leg);
        else
            leg = CompareByLocale(S1, S2);
        return static_cast<std::int16_t>(
            std::clamp<int>(leg, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
    }
    void SortItems();

protected:
    void CreateParams(TCreateParams& params) override;

private:
    static int CompareByLocale(const std::string& S1, const std::string& S2);

    double FAbout;
    TCompareItemsEvent FOnCompare;
};
