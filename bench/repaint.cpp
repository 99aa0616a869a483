// Replacing the list box's contents with the texts, then one layout and one paint of its
// window, against a bare QListView over a minimal list model with uniform item sizes doing the
// same: what the platform's list box adds on top of Qt's own view.

#include "bench/support/BenchRatio.h"
#include "bench/support/ProgramWork.h"
#include "bench/support/TextSets.h"

#include <QAbstractListModel>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

constexpr int RowHeight = 16; // the list box's default ItemHeight

class MinimalModel final : public QAbstractListModel {
public:
    // As the list box replaces its items: the old texts go, and copies of the new ones come in.
    void Replace(const std::vector<std::string>& texts)
    {
        beginResetModel();
        FTexts.clear();
        FTexts.insert(FTexts.end(), texts.begin(), texts.end());
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(FTexts.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(FTexts[static_cast<std::size_t>(index.row())]);
        if (role == Qt::SizeHintRole)
            return QSize(RepaintWidth, RowHeight);
        return {};
    }

private:
    std::vector<std::string> FTexts;
};

void BareListView(benchmark::State& state, const std::vector<std::string>& texts)
{
    MinimalModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(RepaintWidth, RepaintHeight);
    for (auto _ : state) {
        model.Replace(texts);
        LayOutAndPaint(view);
    }
}

const bool Registered = [] {
    AddTimeRatioGoalOnTextSets("repaint", "ListBox", RepaintList, "BareListView", BareListView, 1.5);
    return true;
}();

} // namespace
