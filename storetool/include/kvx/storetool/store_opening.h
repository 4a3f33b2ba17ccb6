// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string>

#include "kvx/certstore/store.h"
#include "kvx/storetool/store_file.h"
#include "kvx/text/code_set.h"

namespace kvx::storetool {

/// The store in the file `path`, read as `read`, opened as kvxchain opens it (every form it
/// reads). On failure nullopt, `status` the exit status kvxchain gives for it (3 not found,
/// 4 empty, 5 not a store, 6 out of memory, 8 unreadable) and `message` why, naming the path
/// in `codeSet` without control characters.
std::optional<certstore::Store> openReadStore(const std::string& path, const StoreFileRead& read,
                                              const text::CodeSet& codeSet, int& status,
                                              std::string& message);

} // namespace kvx::storetool
