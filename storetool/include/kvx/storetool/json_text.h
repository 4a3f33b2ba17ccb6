// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <string_view>

namespace kvx::storetool {

/// `text` as a JSON string, quotes included: valid UTF-8 (bytes that are not become '?'), with
/// quotes, backslashes and control characters escaped, so that no name or path a store or a
/// command line holds can end the string or make the document invalid.
std::string jsonString(std::string_view text);

} // namespace kvx::storetool
