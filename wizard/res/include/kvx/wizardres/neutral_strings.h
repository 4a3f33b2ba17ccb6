// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string_view>

namespace kvx::wizardres {

/// A string of the language-neutral table: the log messages (1000..1124) and the help-topic
/// file names (4001..4004). Its texts are the same whatever user-interface language is chosen.
/// nullopt when the table has no string with that id.
std::optional<std::u16string_view> neutralString(unsigned id);

/// A log message text (ids 1000..1124) with its "%1"/"%2" insert markers; nullopt when the id is
/// not a log message of the table.
std::optional<std::u16string_view> logMessageText(unsigned id);

/// The help page file name of a help topic (ids 4001..4004); nullopt for any other id.
std::optional<std::u16string_view> helpTopicFile(unsigned id);

} // namespace kvx::wizardres
