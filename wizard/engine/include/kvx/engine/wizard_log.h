// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/log_writer.h"
#include "kvx/posix/unique_fd.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kvx::engine {

/// Turns log text into the bytes written to the log: the log is in an 8-bit code set, and what
/// the code set cannot hold becomes '?'.
class ILogEncoder {
public:
    virtual ~ILogEncoder() = default;
    virtual QByteArray Encode(QStringView text) = 0;
};

/// Encodes into a named code set ("ISO-8859-1", "EUC-JP", ...) or, with an empty
/// name, into the code set of the current locale (nl_langinfo(CODESET)) read at every call, so
/// that entries follow a locale change made during start-up. An unknown code set writes ASCII.
class CCodeSetEncoder final : public ILogEncoder {
public:
    explicit CCodeSetEncoder(std::string codeSet = {});
    QByteArray Encode(QStringView text) override;

private:
    std::string m_codeSet;
};

/// What the log needs from its surroundings; every member has a working default.
struct WizardLogOptions {
    /// The current time; default std::time.
    std::function<std::time_t()> clock;
    /// The log's code set; default CCodeSetEncoder following the current locale.
    std::shared_ptr<ILogEncoder> encoder;
    /// Pushes a file's data to the disk; default fdatasync.
    std::function<void(int fd)> flush;
    /// Directory of the temporary file; default TMPDIR, else /tmp.
    QString tempDirectory;
};

/// The diagnostics log. Entries go to a private temporary file until the real log file is
/// opened; Open copies them there. Every failure is silent: the log never stops the wizard.
class CWizardLog final : public ILogWriter {
public:
    CWizardLog();
    explicit CWizardLog(WizardLogOptions options);
    /// Closes both files and deletes the temporary file.
    ~CWizardLog() override;
    CWizardLog(const CWizardLog&) = delete;
    CWizardLog& operator=(const CWizardLog&) = delete;

    /// While disabled (the initial state) nothing is written.
    void SetEnabled(bool enabled) { fEnabled = enabled; }

    /// Makes `path` the real log file (opened for appending, created if missing) and copies the
    /// temporary file's entries to its end. The path already open changes nothing. When the
    /// file cannot be opened, the earlier log file (if any) is reopened.
    void Open(const QString& path);
    /// One entry: "HH:MM:SS ", the text, then LF CR CR LF; a run's first entry into each file is
    /// preceded by CR LF.
    void Write(const QString& text);
    /// One entry with the local date of `time` as "%A %B %d, %Y" in English.
    void WriteDate(std::time_t time);

    void LogMessage(LogMessageId id) override;
    void LogMessage(LogMessageId id, const QString& text) override;
    void LogMessage(LogMessageId id, const QString& first, const QString& second) override;
    void LogNumber(LogMessageId id, int n) override;
    void LogFlag(LogMessageId id, bool f) override;
    void LogTextNumber(LogMessageId id, const QString& text, int n) override;
    void LogNumbers(LogMessageId id, int a, int b) override;

    bool IsFileOpen() const { return fFileOpen; }
    const QString& FilePath() const { return filePath; }
    /// The temporary file; empty when it could not be created.
    const QString& TempPath() const { return tempPath; }

private:
    void WriteMessage(LogMessageId id, const QString* first, const QString* second);
    bool OpenForAppend(const QString& path);
    void CopyTempIntoFile();

    WizardLogOptions m_options;
    bool fEnabled = false;
    bool fFileOpen = false;
    QString filePath;
    posix::UniqueFd hFile;
    bool fFileWritten = false;
    QString tempPath;
    posix::UniqueFd hTempFile;
    bool fTempWritten = false;
    int entriesSinceFlush = 0;
};

/// Replaces each "%1" and "%2" of `message` with the matching insert in one pass (an insert is
/// never scanned again). A marker without an insert (null) stays as it is.
QString SubstituteInserts(QStringView message, const QString* first, const QString* second);

/// `text` with every control character (C0, DEL, C1) replaced by '?', so that text from a
/// certificate, a path or the registry can neither forge a line nor reach a terminal as an
/// escape sequence. With `keepLineBreaks`, LF and CR stay: the checker's output is logged as
/// the lines it wrote.
QString ReplaceControlCharacters(QStringView text, bool keepLineBreaks);

/// "%A %B %d, %Y" of the local date of `time` in the "C" locale; empty when it cannot be made.
QString FormatLogDate(std::time_t time);

} // namespace kvx::engine
