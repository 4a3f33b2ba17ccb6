// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>

#include "kvx/text/code_set.h"

namespace kvx::storetool {

/// What `verify` takes from its surroundings.
struct VerifySettings {
    /// The moment of the run, seconds since 1970 (UTC); the present when empty.
    std::function<std::int64_t()> now;
};

/// `kvxstore verify STORE.sto [--level N] [--warn-days N] [--json]`; `args` after "verify".
/// Exit status: 0 no error finding (warnings allowed), 7 an error finding; 1 usage, 3 store not
/// found, 4 empty file, 5 not a store, 6 no memory, 8 system error, as kvxchain.
int runVerify(std::span<const std::string> args, std::ostream& out, std::ostream& err,
              const text::CodeSet& codeSet, const VerifySettings& settings = {});

} // namespace kvx::storetool
