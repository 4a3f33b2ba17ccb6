// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

namespace kvx::engine {

class CStoreEntry;
class CStoreList;
class ILogWriter;

/// Told before each store file of a pass is taken up: its number (1 to `total`, counting only
/// entries with a store file) and the entry.
using CheckProgress = std::function<void(int number, int total, const CStoreEntry& entry)>;
/// Told of each store file whose checker run gave no exit status, with the runner's result
/// (RUNNER_START_FAILED, ...).
using CheckRunFailed = std::function<void(const CStoreEntry& entry, int result)>;

/// Runs the checker over the list's entries in order, one after another. Entries without a
/// store file ("-") are skipped; final entries, and ready entries when `fTestAll` is false, are
/// logged but not run. Each run is logged; when the list holds at least one store file the list
/// file is rewritten at the end so the new states are saved at once. False when that write
/// failed (the user has been told by WriteStoreList), so the states shown are not saved.
/// `progress`, when set, hears of each store file before it is taken up, and `runFailed` of each
/// run that failed.
bool RunCheckPass(CStoreList& list, bool fTestAll, ILogWriter& log,
                  const CheckProgress& progress = {}, const CheckRunFailed& runFailed = {});

} // namespace kvx::engine
