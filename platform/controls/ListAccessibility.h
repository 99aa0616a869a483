#pragma once
// What a screen reader hears of a list view's changing rows. Qt's own reports of a changed
// item model (rows inserted or removed, the model reset) do not reach the desktop's
// accessibility bus with Qt 6.4, so the list view reports them again in the terms that do: a
// row added or removed is a child of the list added or removed, and a reset replaces the list
// as a whole, children and all.

class QListView;

// From now on, every change of the view's model's rows is reported, while an assistive tool
// listens; the view must have its model.
void ReportRowChanges(QListView& view);

// Tells an assistive tool that the row has the focus, as the view does itself only when its
// current row changes.
void ReportFocusedRow(QListView& view, int row);
