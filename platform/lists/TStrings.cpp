#include "platform/lists/TStrings.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"

namespace {

// Redrawing suspended for as long as it lives.
class UpdateScope {
public:
    explicit UpdateScope(TStrings& list) : FList(list) { FList.BeginUpdate(); }
    ~UpdateScope() { FList.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings& FList;
};

} // namespace

int TStrings::Add(std::string_view text, std::int32_t data)
{
    const int index = Count();
    Insert(index, text, data);
    return index;
}

void TStrings::Insert(int index, std::string_view text, std::int32_t data)
{
    CheckIndex(index, Count() + 1);
    CheckRoom();
    InsertItem(index, ItemText(text), data);
}

void TStrings::Assign(const TStrings& source)
{
    if (&source == this)
        return;
    const UpdateScope update(*this);
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add(source.Strings(i), source.Data(i));
}

void TStrings::Assign(TStrings&& source)
{
    if (&source == this)
        return;
    {
        const UpdateScope update(*this);
        Clear();
        for (int i = 0; i < source.Count(); ++i)
            AddTaken(source.TakeString(i), source.Data(i));
    }
    source.Clear();
}

std::string TStrings::TakeString(int index)
{
    return Strings(index);
}

void TStrings::AddTaken(std::string text, std::int32_t data)
{
    CheckRoom();
    InsertItem(Count(), std::move(text), data);
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

std::string TStrings::ItemText(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    return std::string(text.substr(0, MaxTextLength));
}

void TStrings::SetUpdateState(bool) {}

void TStrings::RaiseIndexError()
{
    throw EListError(SListIndexError);
}

void TStrings::CheckRoom() const
{
    if (Count() >= MaxCount)
        throw EOutOfResources(SInsertLineError);
}
