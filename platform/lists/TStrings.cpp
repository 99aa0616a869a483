/*
 * Implements what item lists share on top of a few virtual operations: checking indices and room,
 * cutting texts, replacing all items and nesting redraw suspension. InsertItem trusts its caller,
 * so each path to it here first checks the index and the room, or knows they hold, and passes a
 * text already cut. The replacing methods finish their checks before they clear anything.
 */
#include "platform/lists/TStrings.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/text/Utf8.h"

#include <algorithm>

namespace {

// Redrawing suspended for as long as it lives.
class UpdateScope {
public:
    explicit UpdateScope(TStrings& list) : FList(list) { FList.BeginUpdate(); }
    // Runs when an exception leaves the scope too, so the calls stay paired.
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
    // The limit is one above the count, so that appending passes: a list of 3 items takes 0 to 3.
    CheckIndex(index, Count() + 1);
    CheckRoom();
    InsertItem(index, ItemText(text), data);
}

void TStrings::Assign(const TStrings& source)
{
    // Clearing would otherwise empty the source before it is copied.
    if (&source == this)
        return;
    const UpdateScope update(*this);
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add(source.Strings(i), source.Data(i));
}

void TStrings::AssignTexts(std::vector<std::string>&& texts)
{
    CheckCount(texts.size());
    {
        const UpdateScope update(*this);
        Clear();
        for (std::string& text : texts) {
            CutToItemText(text);
            InsertItem(Count(), std::move(text), 0);
        }
    }
    texts.clear();
}

void TStrings::Reorder(std::span<const int> order)
{
    CheckPermutation(order, Count());
    // Copied out first, because Clear destroys the items: A, B, C with order 2, 0, 1 becomes C, A,
    // B.
    std::vector<std::pair<std::string, std::int32_t>> items;
    items.reserve(order.size());
    for (const int index : order)
        items.emplace_back(Strings(index), Data(index));
    const UpdateScope update(*this);
    Clear();
    for (auto& [text, data] : items)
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
    return std::string(text.substr(0, Utf8PrefixSize(text, MaxTextLength)));
}

void TStrings::CutToItemText(std::string& text)
{
    // Without a zero character find gives npos, the largest size, so min keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));
    text.resize(Utf8PrefixSize(text, MaxTextLength));
}

void TStrings::CheckPermutation(std::span<const int> order, int count)
{
    // The right length, indices in range and no repeats together mean that none is left out: for 3
    // items, 2, 0, 2 fails at the second 2.
    if (order.size() != static_cast<std::size_t>(count))
        RaiseIndexError();
    std::vector<bool> seen(order.size());
    for (const int index : order) {
        CheckIndex(index, count);
        if (seen[static_cast<std::size_t>(index)])
            RaiseIndexError();
        seen[static_cast<std::size_t>(index)] = true;
    }
}

void TStrings::SetUpdateState(bool) {}

void TStrings::RaiseIndexError()
{
    throw EListError(SListIndexError);
}

void TStrings::CheckCount(std::size_t count)
{
    if (count > static_cast<std::size_t>(MaxCount))
        throw EOutOfResources(SInsertLineError);
}
