// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/store_choices.h"

#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_list.h"

#include <algorithm>

namespace kvx::engine {

// An entry holding kPlaceholder (as set by ToggleNotUsed) offers no path at all. An entry with an
// empty storePath falls back to defaultStorePath.
QString InitialStorePath(const CStoreEntry& qmgr) {
    if (qmgr.storePath == kPlaceholder)
        return {};
    return qmgr.storePath.isEmpty() ? qmgr.defaultStorePath : qmgr.storePath;
}

// Re-choosing the current path is checked first, because the duplicate check would otherwise find
// this very entry. The || short-circuits, so the duplicate check and its message box run only for
// a path the list file can hold.
LocateResult LocateStore(CStoreList& list, CStoreEntry& qmgr, const QString& path) {
    if (path == qmgr.storePath)
        return LocateResult::Unchanged;
    if (!list.CanRecordStoreFile(path) || list.IsDuplicateStoreFile(path))
        return LocateResult::Refused;
    qmgr.storePath = path;
    return LocateResult::Changed;
}

// This flips between kPlaceholder and empty, so toggling back drops any path chosen earlier.
void ToggleNotUsed(CStoreEntry& qmgr) {
    if (qmgr.storePath == kPlaceholder)
        qmgr.storePath.clear();
    else
        qmgr.storePath = kPlaceholder.toString();
}

// Only queue-manager entries with no path chosen are returned. A placeholder path is not empty, so
// it is left out. The pointers point into entries owned by `list`.
std::vector<const CStoreEntry*> QmgrsWithoutStore(const CStoreList& list) {
    std::vector<const CStoreEntry*> without;
    for (const auto& entry : list.GetStoreList()) {
        if (entry->qmgrName != kPlaceholder && entry->storePath.isEmpty())
            without.push_back(entry.get());
    }
    return without;
}

// Placeholder entries count as ready. An empty list gives true.
bool AllStoresReady(const CStoreList& list) {
    const auto& entries = list.GetStoreList();
    return std::all_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry->storePath == kPlaceholder || entry->IsReady();
    });
}

// Every entry counts toward the total, and only placeholder paths count as without a file. For
// example, three entries with one placeholder log the totals 3 and 1.
void LogCheckSummary(const CStoreList& list, ILogWriter& log, const QString& clientName) {
    int entries = 0;
    int withoutFile = 0;
    for (const auto& entry : list.GetStoreList()) {
        if (entry->storePath != kPlaceholder) {
            log.LogMessage(LogMessageId::StoreFileSpecified, entry->storePath,
                           UsedBy(*entry, clientName));
        } else {
            log.LogMessage(LogMessageId::QmgrNotUsingSsl, entry->qmgrName);
            ++withoutFile;
        }
        ++entries;
    }
    log.LogNumbers(LogMessageId::EntriesTotal, entries, withoutFile);
}

QString UsedBy(const CStoreEntry& entry, const QString& clientName) {
    return entry.qmgrName == kPlaceholder ? clientName : entry.qmgrName;
}

} // namespace kvx::engine
