// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/check_pass.h"

#include "kvx/engine/checker_runner.h"
#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/store_list.h"

namespace kvx::engine {
namespace {

// Log message ids of the check pass.
constexpr unsigned kLogSeparator = 1111;
constexpr unsigned kLogTesting = 1112;
constexpr unsigned kLogNotValid = 1113;
constexpr unsigned kLogCommandLine = 1114;
constexpr unsigned kLogStdOut = 1115;
constexpr unsigned kLogStdErr = 1116;
constexpr unsigned kLogQmgrValid = 1117;
constexpr unsigned kLogClientValid = 1118;
constexpr unsigned kLogRunFailed = 1119;
constexpr unsigned kLogNotChecked = 1120;

int StateNumber(const CStoreEntry& entry) {
    return static_cast<int>(entry.state);
}

} // namespace

bool RunCheckPass(CStoreList& list, bool fTestAll, ILogWriter& log) {
    int storeFiles = 0;
    for (const auto& owned : list.GetStoreList()) {
        CStoreEntry& entry = *owned;
        if (entry.storePath == kPlaceholder)
            continue;
        ++storeFiles;

        if (entry.IsFinal() || (!fTestAll && entry.IsReady())) {
            log.LogMessage(kLogSeparator);
            log.LogNumbers(kLogNotChecked, fTestAll ? 1 : 0, StateNumber(entry));
            continue;
        }

        log.LogMessage(kLogSeparator);
        log.LogMessage(kLogTesting, entry.storePath);
        const int result = RunChecker(entry);
        if (result != RUNNER_OK) {
            log.LogNumbers(kLogRunFailed, result, StateNumber(entry));
            log.LogMessage(kLogCommandLine, entry.GetCommandLine());
        } else if (entry.IsReady()) {
            if (entry.qmgrName != kPlaceholder)
                log.LogMessage(kLogQmgrValid, entry.qmgrName, entry.storePath);
            else
                log.LogMessage(kLogClientValid, entry.storePath);
        } else {
            log.LogNumber(kLogNotValid, entry.GetExitCode());
            log.LogMessage(kLogCommandLine, entry.GetCommandLine());
            log.LogMessage(kLogStdOut, entry.GetStdOutText());
            log.LogMessage(kLogStdErr, entry.GetStdErrText());
        }
    }

    if (storeFiles == 0)
        return true;
    log.LogMessage(kLogSeparator);
    return list.WriteStoreList();
}

} // namespace kvx::engine
