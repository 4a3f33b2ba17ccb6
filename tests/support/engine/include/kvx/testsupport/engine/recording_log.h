// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/log_writer.h"

#include <QStringList>

#include <string>
#include <vector>

namespace kvx::testsupport {

using kvx::engine::LogMessageId;

/// Records each log call as "id" or "id:first|second", so a whole run reads as one list.
class RecordingLog final : public kvx::engine::ILogWriter {
public:
    std::vector<std::string> entries;

    void LogMessage(LogMessageId id) override { Add(id, {}); }
    void LogMessage(LogMessageId id, const QString& text) override { Add(id, {text}); }
    void LogMessage(LogMessageId id, const QString& first, const QString& second) override {
        Add(id, {first, second});
    }
    void LogNumber(LogMessageId id, int n) override { Add(id, {QString::number(n)}); }
    void LogFlag(LogMessageId id, bool f) override { Add(id, {f ? "TRUE" : "FALSE"}); }
    void LogTextNumber(LogMessageId id, const QString& text, int n) override {
        Add(id, {text, QString::number(n)});
    }
    void LogNumbers(LogMessageId id, int a, int b) override {
        Add(id, {QString::number(a), QString::number(b)});
    }

    /// The entries of one message id, inserts only ("" for an entry without inserts).
    std::vector<std::string> Of(LogMessageId id) const {
        std::vector<std::string> found;
        const std::string prefix = std::to_string(static_cast<unsigned>(id));
        for (const std::string& entry : entries) {
            if (entry == prefix)
                found.push_back("");
            else if (entry.rfind(prefix + ":", 0) == 0)
                found.push_back(entry.substr(prefix.size() + 1));
        }
        return found;
    }

    /// The form of one entry as recorded.
    static std::string Format(LogMessageId id, const QStringList& inserts) {
        return std::to_string(static_cast<unsigned>(id)) +
               (inserts.isEmpty() ? "" : ":" + inserts.join('|').toStdString());
    }

private:
    void Add(LogMessageId id, const QStringList& inserts) {
        entries.push_back(Format(id, inserts));
    }
};

/// An entry as RecordingLog records it, with up to two inserts (a null text is no insert).
inline std::string LogEntry(LogMessageId id, const QString& first = {},
                            const QString& second = {}) {
    QStringList inserts;
    if (!first.isNull())
        inserts << first;
    if (!second.isNull())
        inserts << second;
    return RecordingLog::Format(id, inserts);
}

/// A log that keeps nothing.
class NullLog final : public kvx::engine::ILogWriter {
public:
    void LogMessage(LogMessageId) override {}
    void LogMessage(LogMessageId, const QString&) override {}
    void LogMessage(LogMessageId, const QString&, const QString&) override {}
    void LogNumber(LogMessageId, int) override {}
    void LogFlag(LogMessageId, bool) override {}
    void LogTextNumber(LogMessageId, const QString&, int) override {}
    void LogNumbers(LogMessageId, int, int) override {}
};

} // namespace kvx::testsupport
