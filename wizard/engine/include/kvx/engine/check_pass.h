// SPDX-License-Identifier: Apache-2.0
#pragma once

namespace kvx::engine {

class CStoreList;
class ILogWriter;

/// Runs the checker over the list's entries in order, one after another. Entries without a
/// store file ("-") are skipped; final entries, and ready entries when `fTestAll` is false, are
/// logged but not run. Each run is logged; when the list holds at least one store file the list
/// file is rewritten at the end so the new states are saved at once. False when that write
/// failed (the user has been told by WriteStoreList), so the states shown are not saved.
bool RunCheckPass(CStoreList& list, bool fTestAll, ILogWriter& log);

} // namespace kvx::engine
