#include "platform/controls/ListAccessibility.h"

#include <QAccessible>
#include <QListView>

namespace {

// Reports each row of first to last as a child of the list, created or destroyed.
void ReportRows(QListView& view, int first, int last, QAccessible::Event type)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    if (!table)
        return;
    for (int row = first; row <= last; ++row) {
        if (QAccessibleInterface* item = table->cellAt(row, 0)) {
            QAccessibleEvent event(item, type);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// Reports the list as replaced: gone from its window, and there again with the rows it holds.
void ReportReset(QListView& view)
{
    if (!QAccessible::isActive())
        return;
    for (const QAccessible::Event type : {QAccessible::ObjectDestroyed, QAccessible::ObjectCreated}) {
        QAccessibleEvent event(&view, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

void ReportRowChanges(QListView& view)
{
    // Connected after the view's own handlers: the view knows the new rows when they are
    // reported, and still has the rows about to go.
    QAbstractItemModel* model = view.model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &view, [&view](const QModelIndex&, int first, int last) {
        ReportRows(view, first, last, QAccessible::ObjectCreated);
    });
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &view,
                     [&view](const QModelIndex&, int first, int last) {
                         ReportRows(view, first, last, QAccessible::ObjectDestroyed);
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, &view, [&view] { ReportReset(view); });
}

void ReportFocusedRow(QListView& view, int row)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(&view, QAccessible::Focus);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}
