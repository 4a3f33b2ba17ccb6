// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

namespace kvx::engine {

/// The seven message-id writers of the diagnostics log. CWizardLog implements them, the
/// application object forwards them, and every other engine class logs through this interface
/// so tests can record what is logged.
class ILogWriter {
public:
    virtual ~ILogWriter() = default;
    virtual void LogMessage(unsigned id) = 0;
    virtual void LogMessage(unsigned id, const QString& text) = 0;
    virtual void LogMessage(unsigned id, const QString& first, const QString& second) = 0;
    virtual void LogNumber(unsigned id, int n) = 0;
    virtual void LogFlag(unsigned id, bool f) = 0;
    virtual void LogTextNumber(unsigned id, const QString& text, int n) = 0;
    virtual void LogNumbers(unsigned id, int a, int b) = 0;
};

} // namespace kvx::engine
