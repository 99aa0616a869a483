#pragma once
// The items of a list box, stored once: the item list the program works on and, at the same
// time, the model that the list box's view shows. Suspending redrawing is a model reset, so a
// whole list is replaced in one go, whatever its length.

#include "platform/lists/TStrings.h"

#include <QAbstractListModel>

#include <span>
#include <vector>

class TListBoxItems final : public QAbstractListModel, public TStrings {
    Q_OBJECT

public:
    explicit TListBoxItems(QObject* parent = nullptr);

    int Count() const override { return static_cast<int>(FTexts.size()); }
    const std::string& Strings(int index) const override;
    std::int32_t Data(int index) const override;
    // With sorted insertion on, a new item goes after every item that does not come after it.
    int Add(std::string_view text, std::int32_t data = 0) override;
    void Delete(int index) override;
    void Clear() override;
    // The texts become the items as they are, in one model reset; with sorted insertion on,
    // in the order that adding them one by one would give.
    void AssignTexts(std::vector<std::string>&& texts) override;
    // One model reset; the items are moved, no text is copied. With sorted insertion on, in the
    // order that appending them one by one in the order given would give.
    void Reorder(std::span<const int> order) override;

    // The items' texts, index by index, in one array: they stay valid, and where they are, while
    // ChangeCount() stays the same.
    std::span<const std::string> Texts() const { return FTexts; }

    // The list box's own sorted insertion (the LBS_SORT style): switching it on sorts the items there are.
    void SetSortedInsertion(bool sorted);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The same index as the base class makes, without its calls of rowCount and columnCount: a
    // view's layout asks for every row's index each time the list changes.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    void InsertItem(int index, std::string text, std::int32_t data) override;
    void SetUpdateState(bool updating) override;

private:
    // Puts the items in the order given (a checked permutation of the indices), in one reset.
    void Permute(std::span<const int> order);

    // The items' texts and data values, index by index; the two always have the same size.
    std::vector<std::string> FTexts;
    std::vector<std::int32_t> FData;
    bool FSortedInsertion = false;
    bool FUpdating = false;
};
