// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "kvx/text/code_set.h"

namespace kvx::storetool {

/// The kvxstore command: `create` and `list`. Returns the process exit status (0 success,
/// 1 usage error, 2 failure).
int runStoreTool(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const text::CodeSet& codeSet);

} // namespace kvx::storetool
