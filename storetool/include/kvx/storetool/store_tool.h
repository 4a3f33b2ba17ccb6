// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "kvx/posix/atomic_file.h"
#include "kvx/text/code_set.h"

namespace kvx::storetool {

/// The kvxstore command: `create`, `list` and `complete`. Returns the process exit status:
/// create and list 0 success, 1 usage error, 2 failure; complete as kvxchain (0 no signer
/// missing, 1 usage, 3 store not found, 4 empty file, 5 store cannot be opened, 6 no memory,
/// 7 some signers still missing, 8 system error, also a store that cannot be written).
int runStoreTool(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const text::CodeSet& codeSet);

/// What `complete` takes from its surroundings.
struct CompleteSettings {
    /// Looked in when no --from is given: the system's trust store.
    std::string defaultSource = "/etc/ssl/certs";
    /// Told of each step of writing the store (tests only: it may change the file system
    /// between two steps, as someone else could).
    posix::WriteStepHook writeHook;
};

/// `kvxstore complete STORE [--from PATH]... [--out NEW] [--dry-run] [--json]`; `args` after
/// "complete".
int runComplete(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const text::CodeSet& codeSet, const CompleteSettings& settings = {});

} // namespace kvx::storetool
