#include "component/TQuorvel.h"

#include "platform/controls/WindowStyles.h"
#include "platform/forms/Extended.h"
#include "platform/lists/TStringList.h"
#include "platform/text/Lstrcmp.h"

#include <algorithm>
#include <limits>

namespace {

// The version, 0.99, as the 80-bit extended constant it is kept as.
constexpr TExtendedBytes Version = {0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xFD, 0xFE, 0x3F};

std::int16_t Narrow(int value)
{
    return static_cast<std::int16_t>(
        std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

TQuorvel::TQuorvel(QObject* owner) : TListBox(owner), FAbout(ExtendedToDouble(Version)) {}

void TQuorvel::SetOnCompare(const TCompareItemsEvent& value)
{
    FOnCompare = value;
    SortItems();
}

std::int16_t TQuorvel::CompareItems(const std::string& S1, const std::string& S2)
{
    if (FOnCompare) {
        int leg = 0;
        FOnCompare(this, S1, S2, leg);
        return Narrow(leg);
    }
    return Narrow(lstrcmp(S1, S2));
}

void TQuorvel::SortItems()
{
    SetSorted(false);
    TStringList sorted; // in final order so far; freed on every exit

    // Binary search over the items placed so far: a new item goes in front of every placed
    // item that compares equal to it.
    const auto FindInsertPos = [&](const std::string& S) {
        int lo = 0;
        int hi = sorted.Count() - 1;
        while (lo <= hi) {
            // The sum is taken as an unsigned 16-bit number, as the original's 16-bit arithmetic
            // did: with up to 32,767 items lo + hi reaches 65,532, beyond a signed 16-bit number
            // but within an unsigned one, so the midpoint is always the true one.
            const int mid = static_cast<std::uint16_t>(lo + hi) >> 1;
            if (CompareItems(sorted.Strings(mid), S) < 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return lo;
    };

    TStrings& items = Items();
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        const int position = FindInsertPos(items.Strings(i));
        sorted.Insert(position, items.Strings(i), items.Data(i));
    }
    items.Assign(std::move(sorted)); // about to go: its texts are moved, not copied
}

void TQuorvel::CreateParams(TCreateParams& params)
{
    TListBox::CreateParams(params);
    params.Style |= LBS_USETABSTOPS;
    FAbout = ExtendedToDouble(Version);
}
