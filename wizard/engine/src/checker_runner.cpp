// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/checker_runner.h"

#include "kvx/engine/store_entry.h"
#include "kvx/engine/wizard_log.h"

#include <QStringDecoder>

#include <cwctype>
#include <langinfo.h>
#include <locale.h>

namespace kvx::engine {
namespace {

bool IsWideSpace(QChar c) {
    return std::iswspace(static_cast<wint_t>(c.unicode())) != 0;
}

void TrimTrailingSpace(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && IsWideSpace(text.at(end - 1)))
        --end;
    text.truncate(end);
}

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

QString StripExtension(const QString& path, const QString& extension) {
    QString result = path;
    TrimTrailingSpace(result);
    const qsizetype dot = result.lastIndexOf(u'.');
    if (dot >= 0 && EqualsIgnoringAsciiCase(QStringView(result).mid(dot), extension))
        result.truncate(dot);
    return result;
}

QString FormatCheckerCommandLine(const QString& checkerDir, const QString& storeArgument) {
    return QStringLiteral("\"%1%2\" \"%3\"")
        .arg(checkerDir, QString::fromUtf16(kCheckerFileName), storeArgument);
}

QString DecodePipeText(QByteArrayView bytes, const char* codeSetName) {
    QStringDecoder decoder(codeSetName);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);

    // A lone CR would move the cursor back over the line in a console; keep the text readable
    // as one line instead.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n'))
            text[i] = u' ';
    }
    TrimTrailingSpace(text);
    // The installed checker may be an older one that prints certificate names raw: no escape
    // sequence of theirs reaches the log or a window.
    return ReplaceControlCharacters(text, /*keepLineBreaks=*/true);
}

QByteArray UserLocaleCodeSet() {
    // A locale of its own, made from the environment as the child's setlocale(LC_ALL, "") makes
    // it: neither the global locale nor the one uselocale made current for this thread counts.
    locale_t user = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        user = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return QByteArrayLiteral("ANSI_X3.4-1968");
    QByteArray codeSet(::nl_langinfo_l(CODESET, user));
    ::freelocale(user);
    return codeSet;
}

QString DecodePipeText(QByteArrayView bytes) {
    return DecodePipeText(bytes, UserLocaleCodeSet().constData());
}

QString ReadPipeText(QProcess& process, QProcess::ProcessChannel channel,
                     const QByteArray& codeSet) {
    process.setReadChannel(channel);
    const QByteArray bytes = process.readAll();
    return codeSet.isEmpty() ? DecodePipeText(bytes) : DecodePipeText(bytes, codeSet.constData());
}

int RunChecker(CStoreEntry& entry) {
    const QString& checkerDir = entry.fCheckerInInstall ? entry.installBinDir : entry.moduleDir;
    const QString storeArgument =
        StripExtension(entry.storePath, QString::fromUtf16(kStoreExtension));
    entry.commandLine = FormatCheckerCommandLine(checkerDir, storeArgument);

    // One argument in a list, never a command line for a shell: whatever the store path holds
    // reaches the checker as data.
    const int result =
        RunProcessCaptured(CheckerProgram(entry), {storeArgument}, entry.exitCode, entry.stdOutText,
                           entry.stdErrText, entry.Context().checkerCodeSet);
    if (result == RUNNER_OK) {
        entry.flags |= kEntryChecked;
        entry.state = StateFromExitCode(entry.exitCode);
    }
    return result;
}

QString CheckerProgram(const CStoreEntry& entry) {
    const QString& checkerDir = entry.fCheckerInInstall ? entry.installBinDir : entry.moduleDir;
    return checkerDir + QString::fromUtf16(kCheckerFileName);
}

StoreState StateFromExitCode(int exitCode) {
    if (exitCode >= 0 && exitCode <= 8)
        return static_cast<StoreState>(exitCode + 10);
    // A status the checker does not define (a reason code's low byte, a failure of the program
    // loader) keeps the designed status + 10 as long as that names no state of the table. Where
    // it would (9 would read as SCHEDULED and never be checked again, 31 as a ready scheduling
    // result, 74 as MIGRATED) it moves to status + 1000, beyond every state there is, so that an
    // unexpected status can never pass for a result. A process status is 8 bits wide; anything
    // else cannot come from a process and gets the same kind of state, -2.
    if (exitCode < 0 || exitCode > 0xFF)
        return static_cast<StoreState>(-2);
    const auto plusTen = static_cast<StoreState>(exitCode + 10);
    return HasKeyword(plusTen) ? static_cast<StoreState>(exitCode + 1000) : plusTen;
}

int RunProcessCaptured(const QString& program, const QStringList& arguments, int& exitCode,
                       QString& stdOutText, QString& stdErrText, const QByteArray& codeSet) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return RUNNER_START_FAILED;

    // Waiting in QProcess keeps reading both channels into its buffers, so a child that fills
    // one pipe while we would be blocked on the other never stalls.
    if (!process.waitForFinished(-1) && process.state() != QProcess::NotRunning)
        return RUNNER_WAIT_FAILED;
    if (process.exitStatus() != QProcess::NormalExit)
        return RUNNER_NO_EXIT_CODE;

    exitCode = process.exitCode();
    stdOutText = ReadPipeText(process, QProcess::StandardOutput, codeSet);
    stdErrText = ReadPipeText(process, QProcess::StandardError, codeSet);
    return RUNNER_OK;
}

} // namespace kvx::engine
