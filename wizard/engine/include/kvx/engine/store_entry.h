// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/wizardres/ui_strings.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace kvx::registry {
class Registry;
}

namespace kvx::engine {

using kvx::wizardres::UiStringId;

/// State of a store entry. 10 to 18 are the checker's exit codes 0 to 8 plus 10; 19 and above
/// come from the list file, where the transfer step records its results. Any other value (made
/// from a checker exit status outside 0 to 8, see StateFromExitCode) is a valid state without
/// keyword.
enum class StoreState : std::int32_t {
    UNKNOWN = -1,
    PASSED = 10,
    KVXCHAIN_USAGE = 11,
    USER_NOT_AUTHORIZED = 12,
    FILE_NOT_FOUND = 13,
    EMPTY_FILE = 14,
    OPEN_STORE = 15,
    NO_MEMORY = 16,
    SOME_FAILURES = 17,
    WIN_ERROR = 18,
    SCHEDULED = 19,
    KVXMOVEC_SCH_DUPLICATE_REG_ENTRY = 27,
    KVXMOVEC_SCH_EMPTY_FILE = 28,
    KVXMOVEC_SCH_FILE_NOT_FOUND = 36,
    KVXMOVEC_SCH_LOAD_LIBRARY = 41,
    KVXMOVEC_SCH_NO_MEMORY = 43,
    KVXMOVEC_SCH_USER_NOT_AUTHORIZED = 51,
    KVXMOVEC_SCH_WIN_ERROR = 52,
    KVXMOVEC_SCH_REGISTRY_ERROR = 55,
    KVXMOVEC_SCH_USAGE = 56,
    KVXMOVEC_SCH_QMGR_NAME_ERROR = 57,
    KVXMOVEC_SCH_UNEXPECTED_SYSTEM_RC = 58,
    SCHEDULE_FAILED = 83,
    MIGRATED = 84,
    MIGRATE_FAILED = 85,
};

/// Flags of an entry: set at creation, and added when a checker run completes.
inline constexpr std::uint32_t kEntryCreated = 1;
inline constexpr std::uint32_t kEntryChecked = 2;

/// The state for a list-file keyword (exact, case-sensitive); UNKNOWN when none matches,
/// including for "UNKNOWN" itself.
StoreState KeywordToState(QStringView keyword);
/// The list-file keyword of a state; "UNKNOWN" for UNKNOWN and any value without a keyword.
/// The keyword of KVXMOVEC_SCH_USAGE ends in U+00A3.
QString StateToKeyword(StoreState state);
/// True for the states of the table (those with a keyword of their own); false for UNKNOWN and
/// any value outside the table.
bool HasKeyword(StoreState state);
/// Ready states show "Ready for migration": 10, 19, 41, 43, 51, 52, 55, 56, 58, 84.
bool IsReady(StoreState state);
/// Final states (19, 84) are never checked again.
bool IsFinal(StoreState state);

/// How the check page shows a state: a user-interface string id and a list-view image index.
struct StateDisplay {
    UiStringId textId;
    int imageIndex;
    friend bool operator==(const StateDisplay&, const StateDisplay&) = default;
};
/// Ready states show StateReady with image 1; other states their own text (StateCommandError to
/// StateSystemError for 11..18, StateUntested for everything else) with image 2.
StateDisplay DisplayOfState(StoreState state);

/// Why a text cannot be a field of a list-file line. The lines are fields joined by "," without
/// quoting or escapes, one line per LF, one byte per character, and are read back (here and by
/// the transfer step) by splitting at "," and skipping empty fields; a field that is empty or
/// holds a comma, a CR, an LF, a NUL or a character beyond U+00FF would read back as something
/// else, or as another line.
enum class ListFieldProblem { None, Empty, Comma, LineBreak, Nul, BeyondEightBits };
ListFieldProblem ListFieldProblemOf(QStringView text);
/// The problem as the end of a sentence, "it contains a comma".
QString ListFieldProblemText(ListFieldProblem problem);
/// The English text of a reason string; the user interface shows it translated.
QString ReasonText(UiStringId id);

/// Where every new entry looks for the wizard's own directory and the installed checker.
struct StoreEntryContext {
    /// Full path of the wizard's executable; empty when it cannot be obtained.
    QString executablePath;
    /// The machine's registry; null behaves as an installation without "FilePath". Must outlive
    /// the entries made with this context.
    const kvx::registry::Registry* registry = nullptr;
    /// Code set of the checker's output ("UTF-8", "ISO-8859-1", ...): that of the user's locale,
    /// in which the checker, started with the wizard's environment, writes. Empty: read from the
    /// environment at each run (UserLocaleCodeSet).
    QByteArray checkerCodeSet;

    /// The running program's path (as the application object knows it; empty before there is
    /// one), with the given registry, and the code set of the user's locale as it is now. Made at
    /// start-up, before locale selection can make another locale current.
    static StoreEntryContext ForCurrentProcess(const kvx::registry::Registry* registry);
};

/// The "-" of an entry's field that names nothing: a store path of "-" is no store file (a queue
/// manager that does not use SSL), a queue manager name of "-" marks a client's store.
inline constexpr QStringView kPlaceholder = u"-";

/// Registry key that holds the installation's "FilePath" and "WorkPath".
inline constexpr char kCurrentVersionKey[] = "Software\\Vantrel\\Norvale\\CurrentVersion";

/// One store file known to the wizard: which file, who uses it, its state, and the evidence of
/// the last checker run. Entries are owned by the store list.
class CStoreEntry {
public:
    /// A queue manager's entry: its name and its directory.
    struct QueueManager {
        QString name;
        QString directory;
    };
    /// A client's entry for a store path, without a proposed path.
    struct ClientStore {
        QString path;
    };
    /// An entry read back from the list file.
    struct ListFileLine {
        QString line;
    };

    /// Each constructor resets the entry, then initialises it as the Init function of its kind.
    CStoreEntry(const StoreEntryContext& context, const QueueManager& qmgr);
    CStoreEntry(const StoreEntryContext& context, const ClientStore& store);
    CStoreEntry(const StoreEntryContext& context, const ListFileLine& line);

    CStoreEntry(const CStoreEntry&) = delete;
    CStoreEntry& operator=(const CStoreEntry&) = delete;
    virtual ~CStoreEntry() = default;

    /// A queue manager's entry: its name, and "<directory>/ssl/key.sto" as proposed path. The
    /// store path stays "-" (discovery then sets it to empty).
    void InitForQmgr(const QString& name, const QString& directory);
    /// A client entry (queue manager "-") for a store path.
    void InitFromStore(const QString& path, const QString& defaultPath);
    /// Parses a list-file line: keyword, store path, queue manager, split at "," with empty
    /// fields skipped and nothing trimmed; missing fields keep their reset values.
    void InitFromLine(const QString& line);
    /// Gives every field its initial value, reading the registry and file system afresh.
    void Reset();

    bool IsReady() const { return kvx::engine::IsReady(state); }
    bool IsFinal() const { return kvx::engine::IsFinal(state); }

    /// The entry's list-file line: keyword, store path and queue manager name joined by ",",
    /// without line end.
    QString ListLine() const;
    /// Whether the list file can record the entry: its line must read back as this entry (see
    /// ListFieldProblemOf), judged on the store path first, then the queue manager name.
    ListFieldProblem RecordProblem() const;
    bool CanBeRecorded() const { return RecordProblem() == ListFieldProblem::None; }
    /// Appends the entry's line with CR LF to an 8-bit list file. False (and nothing written)
    /// when the entry cannot be recorded, or when the device refuses the bytes.
    bool WriteLine(QIODevice& file) const;

    /// Where the entry looks for the wizard and the installed checker.
    const StoreEntryContext& Context() const { return m_context; }

    int GetExitCode() const { return exitCode; }
    const QString& GetCommandLine() const { return commandLine; }
    const QString& GetStdOutText() const { return stdOutText; }
    const QString& GetStdErrText() const { return stdErrText; }

    QString qmgrName;
    QString storePath;
    QString defaultStorePath;
    StoreState state = StoreState::UNKNOWN;
    std::uint32_t flags = kEntryCreated;
    QString commandLine;
    QString stdOutText;
    QString stdErrText;
    int exitCode = 0;
    /// Directory of the wizard's executable with its trailing "/"; empty when unknown.
    QString moduleDir;
    /// "<FilePath>/bin/" from the registry; empty when "FilePath" is missing.
    QString installBinDir;
    /// True when installBinDir is not empty and the checker is there.
    bool fCheckerInInstall = false;

private:
    StoreEntryContext m_context;
};

/// Encodes text for the 8-bit list file: one byte per character U+0000..U+00FF. False when the
/// text holds any other character; `out` is then left unchanged.
bool EncodeListFileText(QStringView text, QByteArray& out);

} // namespace kvx::engine
