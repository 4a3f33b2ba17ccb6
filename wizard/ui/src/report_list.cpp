// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/report_list.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace kvx::ui {

namespace {

// Grid lines between the cells, in the colours of the desktop's palette. Styling the cells takes
// their selected look over too.
constexpr char kGridStyle[] = "QTreeView::item { border-right: 1px solid palette(midlight); "
                              "border-bottom: 1px solid palette(midlight); } "
                              "QTreeView::item:selected { background: palette(highlight); "
                              "color: palette(highlighted-text); }";

} // namespace

// Builds a flat list on QTreeWidget: one column per header, no expanding, no sorting, one whole
// row selectable at a time, headers fixed in place, and grid lines from kGridStyle.
QTreeWidget* MakeReportList(QWidget* parent, const char* objectName, const QString& accessibleName,
                            const QStringList& headers) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(objectName));
    list->setAccessibleName(accessibleName);
    list->setColumnCount(static_cast<int>(headers.size()));
    list->setHeaderLabels(headers);
    // No root decoration, so the first column has no tree indent.
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setStyleSheet(QLatin1String(kGridStyle));
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The last column fills any width left over.
    list->header()->setStretchLastSection(true);
    return list;
}

// Each column takes its contents' width; the last still stretches to the list's edge.
void AutoSizeColumns(QTreeWidget* list) {
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
}

// Reads back the pointer SetEntry stored in column 0; a null row, or a row without one, gives
// null. The row does not own the entry.
kvx::engine::CStoreEntry* EntryOf(const QTreeWidgetItem* row) {
    return row ? static_cast<kvx::engine::CStoreEntry*>(row->data(0, Qt::UserRole).value<void*>())
               : nullptr;
}

void SetEntry(QTreeWidgetItem* row, kvx::engine::CStoreEntry* entry) {
    // Only the address is stored; the entry must outlive the row's use of it.
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry)));
}

// With single selection there is at most one selected row; null when none is.
QTreeWidgetItem* FirstSelectedRow(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace kvx::ui
