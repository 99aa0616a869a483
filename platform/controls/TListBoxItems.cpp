#include "platform/controls/TListBoxItems.h"

#include "platform/text/CodePage.h"
#include "platform/text/Lstrcmp.h"

#include <algorithm>

namespace {

bool ComesBefore(const std::string& a, const std::string& b)
{
    return lstrcmp(a, b) < 0;
}

} // namespace

TListBoxItems::TListBoxItems(QObject* parent) : QAbstractListModel(parent) {}

const std::string& TListBoxItems::Strings(int index) const
{
    CheckIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)].Text;
}

std::int32_t TListBoxItems::Data(int index) const
{
    CheckIndex(index, Count());
    return FItems[static_cast<std::size_t>(index)].Data;
}

int TListBoxItems::Add(std::string_view text, std::int32_t data)
{
    if (!FSortedInsertion)
        return TStrings::Add(text, data);
    CheckRoom();
    std::string itemText = ItemText(text);
    const auto after =
        std::upper_bound(FItems.begin(), FItems.end(), itemText,
                         [](const std::string& t, const Item& item) { return ComesBefore(t, item.Text); });
    const int index = static_cast<int>(after - FItems.begin());
    InsertItem(index, std::move(itemText), data);
    return index;
}

void TListBoxItems::AddTaken(std::string text, std::int32_t data)
{
    if (FSortedInsertion)
        Add(text, data);
    else
        TStrings::AddTaken(std::move(text), data);
}

void TListBoxItems::InsertItem(int index, std::string text, std::int32_t data)
{
    if (!FUpdating)
        beginInsertRows(QModelIndex(), index, index);
    FItems.insert(FItems.begin() + index, Item{std::move(text), data});
    if (!FUpdating)
        endInsertRows();
}

void TListBoxItems::Delete(int index)
{
    CheckIndex(index, Count());
    if (!FUpdating)
        beginRemoveRows(QModelIndex(), index, index);
    FItems.erase(FItems.begin() + index);
    if (!FUpdating)
        endRemoveRows();
}

void TListBoxItems::Clear()
{
    if (!FUpdating)
        beginResetModel();
    FItems.clear();
    if (!FUpdating)
        endResetModel();
}

void TListBoxItems::SetSortedInsertion(bool sorted)
{
    if (sorted == FSortedInsertion)
        return;
    FSortedInsertion = sorted;
    if (!sorted)
        return;
    BeginUpdate();
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const Item& a, const Item& b) { return ComesBefore(a.Text, b.Text); });
    EndUpdate();
}

void TListBoxItems::SetUpdateState(bool updating)
{
    if (updating)
        beginResetModel();
    FUpdating = updating;
    if (!updating)
        endResetModel();
}

int TListBoxItems::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TListBoxItems::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count())
        return {};
    return AnsiToUnicode(FItems[static_cast<std::size_t>(index.row())].Text);
}
