// SPDX-License-Identifier: Apache-2.0
#pragma once

// The locale the environment names for the user's messages.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace kvx::posix {

/// The first non-empty of LC_ALL, LC_MESSAGES and LANG, read through `getEnv` (a callable that
/// takes a variable's name and gives std::optional<std::string>, nullopt when it is unset);
/// empty when none of them is set.
template <typename GetEnv> std::string messagesLocaleName(const GetEnv& getEnv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = getEnv(variable);
        if (value && !value->empty())
            return std::move(*value);
    }
    return {};
}

/// The same, read from this process's environment.
inline std::string messagesLocaleName() {
    return messagesLocaleName([](const char* variable) -> std::optional<std::string> {
        const char* value = std::getenv(variable);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    });
}

} // namespace kvx::posix
