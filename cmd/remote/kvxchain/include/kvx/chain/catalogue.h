// SPDX-License-Identifier: Apache-2.0
#pragma once

// The checker's numbered messages in ten languages.

#include <array>
#include <cstdint>
#include <string_view>

namespace kvx::chain {

enum class Language {
    English,
    German,
    French,
    Italian,
    Spanish,
    PortugueseBrazil,
    Japanese,
    Korean,
    ChineseSimplified,
    ChineseTraditional,
};

inline constexpr std::uint32_t kFirstMessageId = 100;
inline constexpr std::size_t kMessageCount = 18; // ids 100..117

/// The UTF-8 text of a message; empty for an id outside the catalogue.
std::string_view messageText(Language language, std::uint32_t id);

/// The catalogue language for a POSIX locale name such as "de_AT.UTF-8" or "zh_TW";
/// English for anything the catalogue has no language for (also "C" and "POSIX").
Language languageFromLocaleName(std::string_view localeName);

/// The language of the user's locale: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
Language languageFromEnvironment();

} // namespace kvx::chain
