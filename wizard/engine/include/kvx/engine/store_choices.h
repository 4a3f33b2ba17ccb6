// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/store_entry.h"

#include <QString>

#include <vector>

namespace kvx::engine {

class CStoreList;
class ILogWriter;

/// The choices an administrator makes about the store list, and what the wizard decides from it:
/// one place for the wizard's pages and for the mode without a window.

/// The file the dialog for a queue manager's store opens on: none for a queue manager that does
/// not use SSL, the proposed store while it has none, else its store.
QString InitialStorePath(const CStoreEntry& qmgr);

enum class LocateResult { Changed, Unchanged, Refused };
/// A store file for a queue manager. The same file again changes nothing; a file the list file
/// cannot record, or one that another entry already has, is refused (the list tells the user
/// why) and the entry keeps its store.
LocateResult LocateStore(CStoreList& list, CStoreEntry& qmgr, const QString& path);

/// Marks a queue manager as not using SSL ("-"; its store is dropped), or clears the mark (it
/// then has no store).
void ToggleNotUsed(CStoreEntry& qmgr);

/// The queue managers that have neither a store nor the not-used mark, in list order; while
/// there is one, the store files cannot be checked.
std::vector<const CStoreEntry*> QmgrsWithoutStore(const CStoreList& list);

/// True when every store file of the list is ready for migration (entries without a store file
/// count as ready).
bool AllStoresReady(const CStoreList& list);

/// What the check logs before it runs: each store file and who uses it (`clientName` for
/// clients), each queue manager that does not use SSL, then the totals.
void LogCheckSummary(const CStoreList& list, ILogWriter& log, const QString& clientName);

/// Who uses the entry's store: its queue manager, or `clientName` for a client's store.
QString UsedBy(const CStoreEntry& entry, const QString& clientName);

} // namespace kvx::engine
