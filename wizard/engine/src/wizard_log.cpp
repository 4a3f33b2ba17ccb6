// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/wizard_log.h"

#include "kvx/posix/write_all.h"
#include "kvx/text/code_set.h"
#include "kvx/wizardres/neutral_strings.h"
#include "regular_file.h"

#include <QFile>

#include <cerrno>
#include <clocale>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace kvx::engine {
namespace {

// An entry's text ends in LF CR, and CR LF follows, so every entry closes with these four bytes.
constexpr char kEntryEnd[] = "\n\r\r\n";
// Written once per target, before the first entry that target receives, so each run's entries
// start after a CR LF. The temp file and the log file each have their own flag. After
// CopyTempIntoFile the log file already counts as written, so the copied run start is not
// repeated.
constexpr char kRunStart[] = "\r\n";
// The 11th entry since the last flush flushes.
constexpr int kEntriesPerFlush = 10;
// strftime returns 0 when its result and terminator do not fit in 128 bytes, and FormatTime then
// gives an empty string.
constexpr std::size_t kFormatBufferSize = 128;
// Block size for copying the temp file into the log file.
constexpr std::size_t kCopyBlockSize = 256;

// Writes all of `bytes`; failures are ignored, as everywhere in the log.
void WriteAll(int fd, const char* bytes, std::size_t size) {
    // A negative descriptor means the target is not open, and the bytes are dropped without
    // notice.
    if (fd >= 0)
        posix::writeAll(fd, bytes, size);
}

// Converts to local time and formats with `locale` when one is given, else with the process's
// current locale. Returns an empty string when localtime_r fails or the result does not fit the
// buffer. The bytes are read as Latin-1, which holds for the ASCII names of the "C" locale.
QString FormatTime(std::time_t time, const char* format, locale_t locale) {
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        return {};
    }
    std::array<char, kFormatBufferSize> buffer{};
    const std::size_t length =
        locale ? ::strftime_l(buffer.data(), buffer.size(), format, &local, locale)
               : std::strftime(buffer.data(), buffer.size(), format, &local);
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(length));
}

// The "C" locale is created on the first call and kept for the life of the process. If newlocale
// fails it returns a null locale_t, and FormatTime then falls back to plain strftime.
locale_t ClassicLocale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// An unset or empty TMPDIR gives /tmp.
QString DefaultTempDirectory() {
    const QByteArray tmpdir = qgetenv("TMPDIR");
    return tmpdir.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(tmpdir);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Code set conversion

CCodeSetEncoder::CCodeSetEncoder(std::string codeSet) : m_codeSet(std::move(codeSet)) {}

// Builds UTF-32 code points first. A high surrogate followed by a low one becomes one code point;
// for example D83D DE00 gives U+1F600. Any other surrogate becomes '?'. An empty code set name
// takes the current locale's CODESET, read again on every call.
QByteArray CCodeSetEncoder::Encode(QStringView text) {
    // Code points; an unpaired surrogate cannot be written in any code set.
    std::u32string codePoints;
    // The count of UTF-16 units is an upper bound on the count of code points.
    codePoints.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(cp)) {
            cp = u'?';
        }
        codePoints.push_back(cp);
    }
    const text::CodeSet codeSet(m_codeSet.empty() ? std::string(::nl_langinfo(CODESET))
                                                  : m_codeSet);
    const std::string bytes = codeSet.fromCodePoints(codePoints);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// Text helpers

QString SubstituteInserts(QStringView message, const QString* first, const QString* second) {
    // Scans once. "%1" or "%2" is replaced only when the matching pointer is non-null; any other
    // "%x", and a trailing '%', are copied as they stand. Inserted text is not scanned again, so a
    // "%2" inside `first` stays literal. Example: "Qmgr '%1' found" with first "QM1" gives "Qmgr
    // 'QM1' found".
    QString result;
    result.reserve(message.size() + (first ? first->size() : 0) + (second ? second->size() : 0));
    for (qsizetype i = 0; i < message.size(); ++i) {
        if (message[i] == u'%' && i + 1 < message.size()) {
            const QChar digit = message[i + 1];
            const QString* insert = digit == u'1' ? first : digit == u'2' ? second : nullptr;
            if (insert) {
                result += *insert;
                ++i;
                continue;
            }
        }
        result += message[i];
    }
    return result;
}

// Works per UTF-16 unit. C0 controls (including tab) and 0x7F–0x9F become '?'. CR and LF survive
// only when `keepLineBreaks` is set. Surrogates and all other characters pass through unchanged.
QString ReplaceControlCharacters(QStringView text, bool keepLineBreaks) {
    QString out = text.toString();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool lineBreak = u == u'\n' || u == u'\r';
        if ((u < 0x20 && !(keepLineBreaks && lineBreak)) || (u >= 0x7F && u <= 0x9F))
            c = u'?';
    }
    return out;
}

// Uses the "C" locale, so the weekday and month names are English whatever the user's locale is.
QString FormatLogDate(std::time_t time) {
    return FormatTime(time, "%A %B %d, %Y", ClassicLocale());
}

// ---------------------------------------------------------------------------------------------
// The log

CWizardLog::CWizardLog() : CWizardLog(WizardLogOptions{}) {}

// Fills in every option the caller left unset, then creates the temp file at once so that entries
// written before Open have somewhere to go. mkostemp rewrites the XXXXXX in `name` in place, which
// is why the name is decoded only afterwards. If creation fails, tempPath stays empty and those
// early entries are lost.
CWizardLog::CWizardLog(WizardLogOptions options) : m_options(std::move(options)) {
    if (!m_options.clock) {
        m_options.clock = [] { return std::time(nullptr); };
    }
    if (!m_options.encoder) {
        m_options.encoder = std::make_shared<CCodeSetEncoder>();
    }
    if (!m_options.flush) {
        m_options.flush = [](int fd) { ::fdatasync(fd); };
    }
    if (m_options.tempDirectory.isEmpty()) {
        m_options.tempDirectory = DefaultTempDirectory();
    }

    QByteArray name =
        QFile::encodeName(m_options.tempDirectory + QStringLiteral("/kvxprepw-XXXXXX"));
    hTempFile = posix::UniqueFd(::mkostemp(name.data(), O_CLOEXEC));
    if (hTempFile.isOpen()) {
        tempPath = QFile::decodeName(name);
    }
}

// The temp file is closed and unlinked here, so any of its entries not copied into a log file are
// lost.
CWizardLog::~CWizardLog() {
    hFile.reset();
    hTempFile.reset();
    if (!tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(tempPath).constData());
    }
}

bool CWizardLog::OpenForAppend(const QString& path) {
    // Never through a symbolic link and never anything but a regular file: a link planted in the
    // data directory must not have the wizard append to the file it points at, and a FIFO must
    // not keep it waiting. Such a log counts as one that cannot be opened.
    QString reason;
    // On any failure below, `fd` closes itself on return, which also releases a lock taken by
    // flock.
    posix::UniqueFd fd = OpenRegularFile(path, O_RDWR | O_CREAT, reason);
    // Others may read the log while it is open, but only one writer may append to it.
    if (!fd.isOpen() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::lseek(fd.get(), 0, SEEK_END) < 0) {
        // LOCK_NB makes a log already locked by another writer fail at once instead of blocking.
        return false;
    }
    hFile = std::move(fd);
    return true;
}

// Rewinds the temp file and copies all of it in 256-byte blocks, retrying reads cut short by
// EINTR. A read error or end of file ends the copy. The temp file itself is left intact.
void CWizardLog::CopyTempIntoFile() {
    if (!hTempFile.isOpen() || ::lseek(hTempFile.get(), 0, SEEK_SET) < 0) {
        return;
    }
    std::array<char, kCopyBlockSize> block{};
    while (true) {
        const ssize_t got = ::read(hTempFile.get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        WriteAll(hFile.get(), block.data(), static_cast<std::size_t>(got));
        fFileWritten = true;
    }
}

// Asking again for the path that is already open does nothing.
void CWizardLog::Open(const QString& path) {
    if (path == filePath) {
        return;
    }
    // The old log is closed, and its lock released, before the new path is tried.
    hFile.reset();
    if (OpenForAppend(path)) {
        filePath = path;
        fFileOpen = true;
        fFileWritten = false;
        // Each successful Open of a new path gets the whole temp file, because fTempWritten is
        // never cleared.
        if (fTempWritten) {
            CopyTempIntoFile();
        }
        return;
    }
    if (!filePath.isEmpty()) {
        // Falls back to the previous log. It is reopened at its end, and fFileWritten keeps its
        // value, so no second run start is written.
        fFileOpen = OpenForAppend(filePath);
    }
}

// While logging is disabled nothing is written, not even to the temp file. An entry is an optional
// run start, "HH:MM:SS", a space, the text, then LF CR CR LF, encoded in one piece. Example: a
// first "Starting" at 09:05:07 into the temp file gives "\r\n09:05:07 Starting\n\r\r\n".
void CWizardLog::Write(const QString& text) {
    if (!fEnabled) {
        return;
    }
    const int target = fFileOpen ? hFile.get() : hTempFile.get();
    bool& written = fFileOpen ? fFileWritten : fTempWritten;

    QString entry;
    if (!written) {
        entry += QLatin1String(kRunStart);
    }
    entry += FormatTime(m_options.clock(), "%H:%M:%S", ClassicLocale());
    entry += u' ';
    entry += text;
    entry += QLatin1String(kEntryEnd);
    const QByteArray bytes = m_options.encoder->Encode(entry);
    WriteAll(target, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    written = true;

    // One counter serves both targets. Entries 1 to 10 do not flush; the 11th flushes the target
    // it went to and resets the count, even when that target is closed.
    if (++entriesSinceFlush > kEntriesPerFlush) {
        if (target >= 0) {
            m_options.flush(target);
        }
        entriesSinceFlush = 0;
    }
}

void CWizardLog::WriteDate(std::time_t time) {
    Write(FormatLogDate(time));
}

// An id with no text still writes an entry holding only the time. Inserts are cleaned of control
// characters before substitution; a null pointer leaves its marker literal.
void CWizardLog::WriteMessage(LogMessageId id, const QString* first, const QString* second) {
    const auto message = kvx::wizardres::logMessageText(id);
    if (!message) {
        Write(QString());
        return;
    }
    const QStringView view(message->data(), static_cast<qsizetype>(message->size()));
    // Inserts come from certificates, paths and the registry; only the checker's output keeps
    // its line breaks.
    const bool checkerOutput =
        id == LogMessageId::CheckerStandardOutput || id == LogMessageId::CheckerStandardError;
    const QString firstShown = first ? ReplaceControlCharacters(*first, checkerOutput) : QString();
    const QString secondShown =
        second ? ReplaceControlCharacters(*second, checkerOutput) : QString();
    Write(SubstituteInserts(view, first ? &firstShown : nullptr, second ? &secondShown : nullptr));
}

void CWizardLog::LogMessage(LogMessageId id) {
    WriteMessage(id, nullptr, nullptr);
}

void CWizardLog::LogMessage(LogMessageId id, const QString& text) {
    WriteMessage(id, &text, nullptr);
}

void CWizardLog::LogMessage(LogMessageId id, const QString& first, const QString& second) {
    WriteMessage(id, &first, &second);
}

void CWizardLog::LogNumber(LogMessageId id, int n) {
    const QString number = QString::number(n);
    WriteMessage(id, &number, nullptr);
}

void CWizardLog::LogFlag(LogMessageId id, bool f) {
    // Flags always appear as TRUE or FALSE.
    const QString flag = f ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    WriteMessage(id, &flag, nullptr);
}

// The text fills "%1" and the number fills "%2", as in "locale identified as '%1' (index %2)".
void CWizardLog::LogTextNumber(LogMessageId id, const QString& text, int n) {
    const QString number = QString::number(n);
    WriteMessage(id, &text, &number);
}

void CWizardLog::LogNumbers(LogMessageId id, int a, int b) {
    const QString first = QString::number(a);
    const QString second = QString::number(b);
    WriteMessage(id, &first, &second);
}

} // namespace kvx::engine
