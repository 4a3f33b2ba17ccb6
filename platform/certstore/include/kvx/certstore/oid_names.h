// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvx::certstore {

/// The name of a well-known extended key usage identifier ("1.3.6.1.5.5.7.3.1" gives
/// "Server Authentication"); nullopt for an identifier the built-in table does not hold.
std::optional<std::string> findOidName(std::string_view oid);

} // namespace kvx::certstore
