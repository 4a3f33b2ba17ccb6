// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace kvx::testsupport {

/// The whole content of a file; "<missing>" when it cannot be read.
inline QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// Creates or replaces a file with `bytes`; false when that fails.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

/// The message texts of a diagnostics log, without their time stamps; the start of each run
/// (the CR LF before its first entry) shows as an empty text.
inline QStringList LogTexts(const QByteArray& log) {
    QStringList texts;
    for (QString entry : QString::fromUtf8(log).split(QStringLiteral("\n\r\r\n"))) {
        if (entry.startsWith(QStringLiteral("\r\n"))) {
            texts.push_back(QString());
            entry.remove(0, 2);
        }
        if (!entry.isEmpty())
            texts.push_back(entry.mid(9)); // "HH:MM:SS "
    }
    return texts;
}

} // namespace kvx::testsupport
