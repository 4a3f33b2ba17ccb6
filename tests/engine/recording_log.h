// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QStringList>

#include <string>
#include <vector>

#include "kvx/engine/log_writer.h"

namespace kvx::engine {

/// Records each log call as "id" or "id:first|second", so a whole run reads as one list.
class RecordingLog final : public ILogWriter {
public:
    std::vector<std::string> entries;

    void LogMessage(unsigned id) override { Add(id, {}); }
    void LogMessage(unsigned id, const QString& text) override { Add(id, {text}); }
    void LogMessage(unsigned id, const QString& first, const QString& second) override {
        Add(id, {first, second});
    }
    void LogNumber(unsigned id, int n) override { Add(id, {QString::number(n)}); }
    void LogFlag(unsigned id, bool f) override { Add(id, {f ? "TRUE" : "FALSE"}); }
    void LogTextNumber(unsigned id, const QString& text, int n) override {
        Add(id, {text, QString::number(n)});
    }
    void LogNumbers(unsigned id, int a, int b) override {
        Add(id, {QString::number(a), QString::number(b)});
    }

    /// The entries of one message id, inserts only ("" for an entry without inserts).
    std::vector<std::string> Of(unsigned id) const {
        std::vector<std::string> found;
        const std::string prefix = std::to_string(id);
        for (const std::string& entry : entries) {
            if (entry == prefix)
                found.push_back("");
            else if (entry.rfind(prefix + ":", 0) == 0)
                found.push_back(entry.substr(prefix.size() + 1));
        }
        return found;
    }

    /// The form of one entry as recorded.
    static std::string Format(unsigned id, const QStringList& inserts) {
        return std::to_string(id) +
               (inserts.isEmpty() ? "" : ":" + inserts.join('|').toStdString());
    }

private:
    void Add(unsigned id, const QStringList& inserts) { entries.push_back(Format(id, inserts)); }
};

} // namespace kvx::engine
