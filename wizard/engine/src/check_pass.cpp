// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/check_pass.h"

#include "kvx/engine/checker_runner.h"
#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/store_list.h"

namespace kvx::engine {
namespace {

// Exposes the entry's state as its underlying integer so the log can print it as a number; the
// values are not interpreted here.
int StateNumber(const CStoreEntry& entry) {
    return static_cast<int>(entry.state);
}

} // namespace

// Makes one pass over the list and skips placeholder rows. For each real store file it either logs
// why the file is left alone or runs the checker and logs the outcome. With no store file it
// returns true without writing the list; otherwise it returns what WriteStoreList returns.
bool RunCheckPass(CStoreList& list, bool fTestAll, ILogWriter& log, const CheckProgress& progress,
                  const CheckRunFailed& runFailed) {
    // The total is counted only when a progress callback is given, using the same placeholder
    // filter as the main loop. For example, three rows with one placeholder give progress calls
    // (1,2) and (2,2).
    int total = 0;
    if (progress) {
        for (const auto& owned : list.GetStoreList())
            total += owned->storePath == kPlaceholder ? 0 : 1;
    }
    int storeFiles = 0;
    for (const auto& owned : list.GetStoreList()) {
        CStoreEntry& entry = *owned;
        if (entry.storePath == kPlaceholder)
            continue;
        ++storeFiles;
        if (progress)
            progress(storeFiles, total, entry);

        // Final entries are never rerun, and ready entries are rerun only with fTestAll. The
        // logged 1 or 0 records which of the two rules applied.
        if (entry.IsFinal() || (!fTestAll && entry.IsReady())) {
            log.LogMessage(LogMessageId::CheckSeparator);
            log.LogNumbers(LogMessageId::StoreFileNotChecked, fTestAll ? 1 : 0, StateNumber(entry));
            continue;
        }

        log.LogMessage(LogMessageId::CheckSeparator);
        log.LogMessage(LogMessageId::TestingStoreFile, entry.storePath);
        const int result = RunChecker(entry);
        // RunChecker updates flags and state only on RUNNER_OK, so after a failed run the state
        // logged here is still the one from before the run.
        if (result != RUNNER_OK) {
            log.LogNumbers(LogMessageId::CheckerRunFailed, result, StateNumber(entry));
            log.LogMessage(LogMessageId::CheckerCommandLine, entry.GetCommandLine());
            if (runFailed)
                runFailed(entry, result);
        } else if (entry.IsReady()) {
            // Entries for a queue manager carry its name; client entries carry the placeholder in
            // qmgrName.
            if (entry.qmgrName != kPlaceholder)
                log.LogMessage(LogMessageId::QmgrStoreFileValid, entry.qmgrName, entry.storePath);
            else
                log.LogMessage(LogMessageId::ClientStoreFileValid, entry.storePath);
        } else {
            log.LogNumber(LogMessageId::StoreFileNotValid, entry.GetExitCode());
            log.LogMessage(LogMessageId::CheckerCommandLine, entry.GetCommandLine());
            log.LogMessage(LogMessageId::CheckerStandardOutput, entry.GetStdOutText());
            log.LogMessage(LogMessageId::CheckerStandardError, entry.GetStdErrText());
        }
    }

    // Nothing was checked, so the closing separator and the rewrite of the list file are both
    // skipped.
    if (storeFiles == 0)
        return true;
    log.LogMessage(LogMessageId::CheckSeparator);
    return list.WriteStoreList();
}

} // namespace kvx::engine
