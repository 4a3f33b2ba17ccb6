// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/store_list.h"

namespace kvx::registry {
class Registry;
}

namespace kvx::engine {

/// Registry key whose subkeys describe the queue managers, one each.
inline constexpr char kQueueManagerKey[] =
    "Software\\Vantrel\\Norvale\\CurrentVersion\\Configuration\\QueueManager";

/// Appends one entry per queue manager of the registry to `list`, in the registry's order: its
/// "Name", "<Prefix>/Qmgrs/<Directory>/ssl/key.sto" as proposed store (just "/ssl/key.sto" when
/// either value is missing) and an empty store path. A subkey without a readable "Name" is
/// skipped, and a second queue manager of the same name is merged into the first. Logs
/// EnumeratingQmgrs, QmgrFound per queue manager and QmgrTotal; returns the number of entries
/// appended.
int DiscoverQueueManagers(const kvx::registry::Registry& registry, CStoreList& list,
                          ILogWriter& log, const StoreEntryContext& context);

} // namespace kvx::engine
