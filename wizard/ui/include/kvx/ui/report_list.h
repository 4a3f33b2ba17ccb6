// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kvx::engine {
class CStoreEntry;
}

namespace kvx::ui {

/// A list in report style as the store pages show them: the given columns, left-aligned, one row
/// selectable at a time and its selection kept visible, grid lines, never sorted.
QTreeWidget* MakeReportList(QWidget* parent, const char* objectName, const QString& accessibleName,
                            const QStringList& headers);

/// Sets each column, in order, to the width of its header or its widest cell, whichever is
/// larger; the last column also reaches to the list's right edge.
void AutoSizeColumns(QTreeWidget* list);

/// The store entry a row stands for; null for none.
kvx::engine::CStoreEntry* EntryOf(const QTreeWidgetItem* row);
void SetEntry(QTreeWidgetItem* row, kvx::engine::CStoreEntry* entry);

/// The first selected row; null when none is.
QTreeWidgetItem* FirstSelectedRow(const QTreeWidget* list);

} // namespace kvx::ui
