// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/wizardres/neutral_strings.h"

#include <QString>

namespace kvx::engine {

using kvx::wizardres::LogMessageId;

/// The seven message-id writers of the diagnostics log. CWizardLog implements them, the
/// application object forwards them, and every other engine class logs through this interface
/// so tests can record what is logged.
class ILogWriter {
public:
    virtual ~ILogWriter() = default;
    virtual void LogMessage(LogMessageId id) = 0;
    virtual void LogMessage(LogMessageId id, const QString& text) = 0;
    virtual void LogMessage(LogMessageId id, const QString& first, const QString& second) = 0;
    virtual void LogNumber(LogMessageId id, int n) = 0;
    virtual void LogFlag(LogMessageId id, bool f) = 0;
    virtual void LogTextNumber(LogMessageId id, const QString& text, int n) = 0;
    virtual void LogNumbers(LogMessageId id, int a, int b) = 0;
};

} // namespace kvx::engine
