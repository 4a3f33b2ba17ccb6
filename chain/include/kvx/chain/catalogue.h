// SPDX-License-Identifier: Apache-2.0
#pragma once

// The checker's numbered messages in the wizard's fourteen languages.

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
    Czech,
    Hungarian,
    Polish,
    Russian,
};

/// The last language, for walking all of them.
inline constexpr Language kLastLanguage = Language::Russian;

/// The ids of the checker's messages, the same in every language.
enum MessageId : std::uint32_t {
    MSG_USAGE = 100,                // "Usage: KVXCHAIN [Filename]"
    MSG_COMMAND_COMPLETED = 101,    // ends every run
    MSG_NOT_AUTHORIZED = 102,       //
    MSG_FILE_NOT_FOUND = 103,       // %1 store path
    MSG_FILE_EMPTY = 104,           // %1 store path
    MSG_STORE_NOT_OPENED = 105,     // %1 store path, %2 platform error "0x%lX"
    MSG_CERTIFICATE_COUNT = 106,    // %1 store path, %2 count
    MSG_NO_MEMORY = 107,            //
    MSG_SIGNER_MISSING = 108,       // %1 issuer name
    MSG_CHECK_PASSED = 109,         //
    MSG_CHECK_FAILED = 110,         //
    MSG_OPERATION_FAILED = 111,     // %1 operation, %2 error number
    MSG_INVALID_DATE = 112,         //
    MSG_DETAIL_STORE = 113,         // %1 store path
    MSG_DETAIL_SUBJECT = 114,       // %1 subject name
    MSG_DETAIL_ISSUER = 115,        // %1 issuer name
    MSG_DETAIL_SERIAL_NUMBER = 116, // %1 serial number
    MSG_DETAIL_VALIDITY = 117,      // %1 valid from, %2 valid to
};

inline constexpr std::uint32_t kFirstMessageId = MSG_USAGE;
inline constexpr std::size_t kMessageCount = MSG_DETAIL_VALIDITY - MSG_USAGE + 1;

/// The UTF-8 text of a message; empty for an id outside the catalogue.
std::string_view messageText(Language language, std::uint32_t id);

/// The catalogue language for a POSIX locale name such as "de_AT.UTF-8" or "zh_TW";
/// English for anything the catalogue has no language for (also "C" and "POSIX").
Language languageFromLocaleName(std::string_view localeName);

/// The language of the user's locale: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
Language languageFromEnvironment();

} // namespace kvx::chain
