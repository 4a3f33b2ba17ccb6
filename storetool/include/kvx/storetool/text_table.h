// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kvx/text/code_set.h"

namespace kvx::storetool {

/// Rows of cells in `codeSet`, the first row the heading, written in columns two blanks apart
/// that line up by characters (not bytes) when the code set is UTF-8.
void writeTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                const text::CodeSet& codeSet);

} // namespace kvx::storetool
