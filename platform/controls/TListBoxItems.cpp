#include "platform/controls/TListBoxItems.h"

#include "platform/lists/FetchAhead.h"
#include "platform/text/Lstrcmp.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <numeric>
#include <utility>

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
    return FTexts[static_cast<std::size_t>(index)];
}

std::int32_t TListBoxItems::Data(int index) const
{
    CheckIndex(index, Count());
    return FData[static_cast<std::size_t>(index)];
}

int TListBoxItems::Add(std::string_view text, std::int32_t data)
{
    if (!FSortedInsertion)
        return TStrings::Add(text, data);
    CheckRoom();
    std::string itemText = ItemText(text);
    const auto after = std::upper_bound(FTexts.begin(), FTexts.end(), itemText, ComesBefore);
    const int index = static_cast<int>(after - FTexts.begin());
    InsertItem(index, std::move(itemText), data);
    return index;
}

void TListBoxItems::InsertItem(int index, std::string text, std::int32_t data)
{
    NoteChange();
    if (!FUpdating)
        beginInsertRows(QModelIndex(), index, index);
    FTexts.insert(FTexts.begin() + index, std::move(text));
    FData.insert(FData.begin() + index, data);
    if (!FUpdating)
        endInsertRows();
}

void TListBoxItems::Delete(int index)
{
    CheckIndex(index, Count());
    NoteChange();
    if (!FUpdating)
        beginRemoveRows(QModelIndex(), index, index);
    FTexts.erase(FTexts.begin() + index);
    FData.erase(FData.begin() + index);
    if (!FUpdating)
        endRemoveRows();
}

void TListBoxItems::Clear()
{
    NoteChange();
    if (!FUpdating)
        beginResetModel();
    FTexts.clear();
    FData.clear();
    if (!FUpdating)
        endResetModel();
}

void TListBoxItems::AssignTexts(std::vector<std::string>&& texts)
{
    CheckCount(texts.size());
    for (std::string& text : texts)
        CutToItemText(text);
    // Appended one by one, each would go after every item that does not come after it.
    if (FSortedInsertion)
        std::stable_sort(texts.begin(), texts.end(), ComesBefore);
    std::vector<std::int32_t> data(texts.size(), 0);
    NoteChange();
    BeginUpdate();
    FTexts.swap(texts);
    FData.swap(data);
    EndUpdate();
    texts.clear(); // the old texts, which go only now: after the reset, not during it
}

void TListBoxItems::Reorder(std::span<const int> order)
{
    CheckPermutation(order, Count());
    if (!FSortedInsertion) {
        Permute(order);
        return;
    }
    // Appended one by one in that order, each would go after every item that does not come
    // after it.
    std::vector<int> sorted(order.begin(), order.end());
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        return ComesBefore(FTexts[static_cast<std::size_t>(a)], FTexts[static_cast<std::size_t>(b)]);
    });
    Permute(sorted);
}

void TListBoxItems::SetSortedInsertion(bool sorted)
{
    if (sorted == FSortedInsertion)
        return;
    FSortedInsertion = sorted;
    if (!sorted)
        return;
    // The items there are, as if appended again in their order.
    std::vector<int> order(FTexts.size());
    std::iota(order.begin(), order.end(), 0);
    Reorder(order);
}

// Each text is moved into its new place, so no text is copied; what can fail (the memory for
// the new order) comes before the model reset.
void TListBoxItems::Permute(std::span<const int> order)
{
    std::vector<std::string> texts;
    texts.reserve(order.size());
    std::vector<std::int32_t> data(order.size());
    NoteChange();
    BeginUpdate();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The items are taken in an order the processor cannot foresee: the next few are fetched
        // from memory meanwhile.
        if (i + FetchAhead < order.size())
            __builtin_prefetch(&FTexts[static_cast<std::size_t>(order[i + FetchAhead])]);
        const auto from = static_cast<std::size_t>(order[i]);
        texts.push_back(std::move(FTexts[from]));
        data[i] = FData[from];
    }
    FTexts.swap(texts);
    FData.swap(data);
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

QModelIndex TListBoxItems::index(int row, int column, const QModelIndex& parent) const
{
    const bool inList = row >= 0 && row < Count() && column == 0 && !parent.isValid();
    return inList ? createIndex(row, column) : QModelIndex();
}

QVariant TListBoxItems::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count())
        return {};
    return Utf8ToQString(FTexts[static_cast<std::size_t>(index.row())]);
}
