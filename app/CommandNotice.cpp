#include "app/CommandNotice.h"

#include "platform/controls/AccessibleNotice.h"
#include "platform/controls/TWinControl.h"
#include "platform/text/Utf8.h"

#include <QString>

namespace {

QString EntryName(const std::string& entry)
{
    return entry.empty() ? QStringLiteral("an empty entry") : Utf8ToQString(entry);
}

void Say(TWinControl& list, const QString& text)
{
    // A list that has no window yet is one no screen reader has met: there is no one to tell,
    // and no window is made only to tell it.
    if (list.HandleAllocated())
        ShowAccessibleNotice(*list.Handle(), text);
}

} // namespace

void SayAdded(TWinControl& list, const std::string& entry)
{
    Say(list, QStringLiteral("Added %1.").arg(EntryName(entry)));
}

void SayDeleted(TWinControl& list, const std::string& entry)
{
    Say(list, QStringLiteral("Deleted %1.").arg(EntryName(entry)));
}

void SaySorted(TWinControl& list, TSortWay way)
{
    Say(list, way == TSortWay::Ascending ? QStringLiteral("Sorted ascending.") : QStringLiteral("Sorted descending."));
}

void SayLoaded(TWinControl& list, int count)
{
    if (count == 0)
        Say(list, QStringLiteral("Loaded no entries."));
    else
        Say(list, count == 1 ? QStringLiteral("Loaded 1 entry.") : QStringLiteral("Loaded %1 entries.").arg(count));
}
