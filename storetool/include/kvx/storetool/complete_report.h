// SPDX-License-Identifier: Apache-2.0
#pragma once

// How kvxstore complete reports to programs: one JSON document.

#include <optional>
#include <string>

#include "kvx/storetool/completion.h"

namespace kvx::storetool {

/// What a run of kvxstore complete did with the store it completed.
struct CompletionWrite {
    bool dryRun = false;
    /// The file written (the store, or --out); none when nothing was written.
    std::optional<std::string> writtenTo;
    /// Where the original was kept, when the store was replaced.
    std::optional<std::string> backup;
};

/// The whole `kvxstore complete --json` document ("format": "kvxstore-complete/1"): the store,
/// its certificates and how many missed their signer, each certificate added (subject, issuer,
/// SHA-1, source, what it signs, the round, why it was chosen), each certificate whose signer is
/// still missing (the signer's name as kvxchain prints it, the certificate, each certificate of
/// the sources not taken and why), what was written where, and the exit status. Names are
/// UTF-8 and paths as given; bytes that are not UTF-8 become '?'.
std::string completionJson(const std::string& storePath, const Completion& completion,
                           const CompletionWrite& write, int status);

} // namespace kvx::storetool
