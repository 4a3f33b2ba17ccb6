// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace kvx::engine {

class CStoreEntry;
enum class StoreState : std::int32_t;

/// Result codes of RunProcessCaptured and RunChecker.
enum RunnerResult : int {
    RUNNER_OK = 0,
    RUNNER_STDOUT_PIPE_FAILED = 1, // kept for the code table; the pipes belong to QProcess here
    RUNNER_STDERR_PIPE_FAILED = 2,
    RUNNER_START_FAILED = 3,
    RUNNER_WAIT_FAILED = 4,
    RUNNER_NO_EXIT_CODE = 5, // the child was ended by a signal
};

/// File name of the checker program, looked for in the installation's bin directory or beside
/// the wizard.
inline constexpr char16_t kCheckerFileName[] = u"kvxchain";

/// The store-file extension that the checker appends itself.
inline constexpr char16_t kStoreExtension[] = u".sto";

/// Runs the checker on the entry's store file: from `installBinDir` when `fCheckerInInstall`,
/// else from `moduleDir`, with the store path without ".sto" as its one argument. Stores the
/// command line first; on RUNNER_OK also the exit code and outputs, adds the checked flag and
/// sets the state with StateFromExitCode. On any other result state and flags stay as they were.
int RunChecker(CStoreEntry& entry);

/// The checker program an entry runs: the installed one, else the one beside the wizard.
QString CheckerProgram(const CStoreEntry& entry);

/// The state of a checker exit status: 0 to 8 give 10 (PASSED) to 18 (WIN_ERROR). Any other
/// status gives a state that is not in the state table, so it is never ready or final, shows
/// "Untested" and is written as UNKNOWN: status + 10 where that is no state of the table, else
/// status + 1000 (-2 for a value outside 0 to 255, which no process status has).
StoreState StateFromExitCode(int exitCode);

/// A copy of `path` with trailing white space removed and, when the text from its last "." to
/// the end equals `extension` ignoring ASCII case, cut at that ".".
QString StripExtension(const QString& path, const QString& extension);

/// The command line as shown in the entry, the log and the File Details dialog: the quoted
/// checker path, one space, the quoted store argument. Display only: the child is never started
/// from this text.
QString FormatCheckerCommandLine(const QString& checkerDir, const QString& storeArgument);

/// Starts `program` with `arguments` (no shell, standard input /dev/null, the wizard's
/// environment and current directory), reads both output channels to their end while the child
/// runs, and waits for it without a time-out and without processing events. On RUNNER_OK the
/// out parameters hold the exit status and both output texts, decoded in `codeSet` (empty: the
/// code set of the user's locale, UserLocaleCodeSet); on any other result they are left
/// unchanged.
int RunProcessCaptured(const QString& program, const QStringList& arguments, int& exitCode,
                       QString& stdOutText, QString& stdErrText, const QByteArray& codeSet = {});

/// Everything buffered on one channel of a finished process, decoded with DecodePipeText in
/// `codeSet`.
QString ReadPipeText(QProcess& process, QProcess::ProcessChannel channel,
                     const QByteArray& codeSet);

/// The code set of the user's locale as the environment names it (LC_ALL, LC_CTYPE, LANG), which
/// is the code set a child started with the wizard's environment writes in. A locale the wizard
/// makes current for itself does not change it. The C locale's code set when the environment
/// names no locale the system has, as the child then falls back to that locale too.
QByteArray UserLocaleCodeSet();

/// Decodes a child's whole output in the console code set (UserLocaleCodeSet), turns every CR
/// not followed by LF into a space and removes trailing white space. Decoding the whole text at
/// once means no character is ever split.
QString DecodePipeText(QByteArrayView bytes);

/// As above with an explicit code set name ("UTF-8", "ISO-8859-1", ...); an unknown name decodes
/// as UTF-8.
QString DecodePipeText(QByteArrayView bytes, const char* codeSetName);

} // namespace kvx::engine
