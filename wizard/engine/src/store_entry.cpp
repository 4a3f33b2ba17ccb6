// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/store_entry.h"

#include "kvx/engine/checker_runner.h"
#include "kvx/engine/paths.h"
#include "kvx/registry/registry.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

namespace kvx::engine {
namespace {

// Ties a state to the keyword stored for it in the list file and to the text shown for it.
struct StateRow {
    StoreState state;
    std::u16string_view keyword;
    UiStringId textId;
};

// Every row with this text is one of the states IsReady accepts, and every state IsReady accepts
// has this text in its row.
constexpr UiStringId kTextReady = UiStringId::StateReady;
constexpr UiStringId kTextUntested = UiStringId::StateUntested;

// In the order in which keywords are matched.
constexpr std::array kStateRows{
    StateRow{StoreState::PASSED, u"PASSED", kTextReady},
    StateRow{StoreState::KVXCHAIN_USAGE, u"KVXCHAIN_USAGE", UiStringId::StateCommandError},
    StateRow{StoreState::USER_NOT_AUTHORIZED, u"USER_NOT_AUTHORIZED",
             UiStringId::StateNotAuthorized},
    StateRow{StoreState::FILE_NOT_FOUND, u"FILE_NOT_FOUND", UiStringId::StateFileNotFound},
    StateRow{StoreState::EMPTY_FILE, u"EMPTY_FILE", UiStringId::StateFileEmpty},
    StateRow{StoreState::OPEN_STORE, u"OPEN_STORE", UiStringId::StateFileOpenError},
    StateRow{StoreState::NO_MEMORY, u"NO_MEMORY", UiStringId::StateNoMemory},
    StateRow{StoreState::SOME_FAILURES, u"SOME_FAILURES", UiStringId::StateChainIncomplete},
    StateRow{StoreState::WIN_ERROR, u"WIN_ERROR", UiStringId::StateSystemError},
    StateRow{StoreState::SCHEDULED, u"SCHEDULED", kTextReady},
    StateRow{StoreState::KVXMOVEC_SCH_DUPLICATE_REG_ENTRY, u"KVXMOVEC_SCH_DUPLICATE_REG_ENTRY",
             kTextUntested},
    StateRow{StoreState::KVXMOVEC_SCH_EMPTY_FILE, u"KVXMOVEC_SCH_EMPTY_FILE", kTextUntested},
    StateRow{StoreState::KVXMOVEC_SCH_FILE_NOT_FOUND, u"KVXMOVEC_SCH_FILE_NOT_FOUND",
             kTextUntested},
    StateRow{StoreState::KVXMOVEC_SCH_LOAD_LIBRARY, u"KVXMOVEC_SCH_LOAD_LIBRARY", kTextReady},
    StateRow{StoreState::KVXMOVEC_SCH_NO_MEMORY, u"KVXMOVEC_SCH_NO_MEMORY", kTextReady},
    StateRow{StoreState::KVXMOVEC_SCH_USER_NOT_AUTHORIZED, u"KVXMOVEC_SCH_USER_NOT_AUTHORIZED",
             kTextReady},
    StateRow{StoreState::KVXMOVEC_SCH_WIN_ERROR, u"KVXMOVEC_SCH_WIN_ERROR", kTextReady},
    StateRow{StoreState::KVXMOVEC_SCH_REGISTRY_ERROR, u"KVXMOVEC_SCH_REGISTRY_ERROR", kTextReady},
    // The transfer step records this keyword with a pound sign in place of the final "E".
    StateRow{StoreState::KVXMOVEC_SCH_USAGE, u"KVXMOVEC_SCH_USAG\u00A3", kTextReady},
    StateRow{StoreState::KVXMOVEC_SCH_QMGR_NAME_ERROR, u"KVXMOVEC_SCH_QMGR_NAME_ERROR",
             kTextUntested},
    StateRow{StoreState::KVXMOVEC_SCH_UNEXPECTED_SYSTEM_RC, u"KVXMOVEC_SCH_UNEXPECTED_SYSTEM_RC",
             kTextReady},
    StateRow{StoreState::SCHEDULE_FAILED, u"SCHEDULE_FAILED", kTextUntested},
    StateRow{StoreState::MIGRATED, u"MIGRATED", kTextReady},
    StateRow{StoreState::MIGRATE_FAILED, u"MIGRATE_FAILED", kTextUntested},
};

// This is a linear search that returns the first row with the state. States without a row, UNKNOWN
// among them, give nullptr.
const StateRow* FindRow(StoreState state) {
    for (const StateRow& row : kStateRows) {
        if (row.state == state) {
            return &row;
        }
    }
    return nullptr;
}

// char16_t and QChar share one 16-bit layout, so the view's units are taken as QChars directly.
QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace

// The match is exact and case sensitive, and it is tried in table order. For example, "passed"
// gives UNKNOWN, and so does "KVXMOVEC_SCH_USAGE" spelt with a final E, because the row holds the
// pound sign.
StoreState KeywordToState(QStringView keyword) {
    for (const StateRow& row : kStateRows) {
        if (keyword ==
            QStringView(row.keyword.data(), static_cast<qsizetype>(row.keyword.size()))) {
            return row.state;
        }
    }
    return StoreState::UNKNOWN;
}

// UNKNOWN has no row, so it is written as "UNKNOWN". KeywordToState turns that back into UNKNOWN,
// because no row has that keyword.
QString StateToKeyword(StoreState state) {
    const StateRow* row = FindRow(state);
    return row ? ToQString(row->keyword) : QStringLiteral("UNKNOWN");
}

// This is false only for states missing from kStateRows, such as UNKNOWN.
bool HasKeyword(StoreState state) {
    return FindRow(state) != nullptr;
}

// These cases are exactly the rows of kStateRows whose text is kTextReady. A state added to one of
// the two has to be weighed for the other.
bool IsReady(StoreState state) {
    switch (state) {
    case StoreState::PASSED:
    case StoreState::SCHEDULED:
    case StoreState::KVXMOVEC_SCH_LOAD_LIBRARY:
    case StoreState::KVXMOVEC_SCH_NO_MEMORY:
    case StoreState::KVXMOVEC_SCH_USER_NOT_AUTHORIZED:
    case StoreState::KVXMOVEC_SCH_WIN_ERROR:
    case StoreState::KVXMOVEC_SCH_REGISTRY_ERROR:
    case StoreState::KVXMOVEC_SCH_USAGE:
    case StoreState::KVXMOVEC_SCH_UNEXPECTED_SYSTEM_RC:
    case StoreState::MIGRATED:
        return true;
    default:
        return false;
    }
}

// The two final states are both among the ready ones.
bool IsFinal(StoreState state) {
    return state == StoreState::SCHEDULED || state == StoreState::MIGRATED;
}

// Ready states get kTextReady with 1. Every other state gets 2, with its row's text or
// kTextUntested. For example, FILE_NOT_FOUND gives {StateFileNotFound, 2}, and UNKNOWN gives
// {kTextUntested, 2}.
StateDisplay DisplayOfState(StoreState state) {
    if (IsReady(state)) {
        return {kTextReady, 1};
    }
    const StateRow* row = FindRow(state);
    return {row ? row->textId : kTextUntested, 2};
}

// applicationFilePath needs a QCoreApplication, so without one executablePath stays empty.
StoreEntryContext StoreEntryContext::ForCurrentProcess(const kvx::registry::Registry* registry) {
    StoreEntryContext context;
    context.registry = registry;
    context.checkerCodeSet = UserLocaleCodeSet();
    if (QCoreApplication::instance() != nullptr)
        context.executablePath = QCoreApplication::applicationFilePath();
    return context;
}

CStoreEntry::CStoreEntry(const StoreEntryContext& context, const QueueManager& qmgr)
    : m_context(context) {
    // After Reset, storePath stays kPlaceholder. Only the name and the default path are set from
    // the queue manager.
    InitForQmgr(qmgr.name, qmgr.directory);
}

CStoreEntry::CStoreEntry(const StoreEntryContext& context, const ClientStore& store)
    : m_context(context) {
    // qmgrName stays kPlaceholder, which is what marks an entry as a client store throughout the
    // list.
    InitFromStore(store.path, QString());
}

CStoreEntry::CStoreEntry(const StoreEntryContext& context, const ListFileLine& line)
    : m_context(context) {
    // The state and fields come only from the line text. Fields missing from the line keep Reset's
    // values.
    InitFromLine(line.line);
}

// Every constructor goes through Reset, so each new entry reads the registry and checks the file
// system for kvxchain.
void CStoreEntry::Reset() {
    state = StoreState::UNKNOWN;
    qmgrName = kPlaceholder.toString();
    storePath = kPlaceholder.toString();
    defaultStorePath.clear();
    flags = kEntryCreated;
    exitCode = 0;
    commandLine.clear();
    stdOutText.clear();
    stdErrText.clear();

    moduleDir = DirectoryWithSlash(m_context.executablePath);

    installBinDir.clear();
    if (m_context.registry) {
        // An install directory found in the registry yields "<FilePath>/bin/", with the trailing
        // slash so that file names can be appended directly.
        if (const auto filePath = m_context.registry->readString(kCurrentVersionKey, "FilePath")) {
            installBinDir = QString::fromStdString(*filePath) + QStringLiteral("/bin/");
        }
    }
    fCheckerInInstall =
        !installBinDir.isEmpty() && QFileInfo(installBinDir + QStringLiteral("kvxchain")).isFile();
}

void CStoreEntry::InitForQmgr(const QString& name, const QString& directory) {
    Reset();
    qmgrName = name;
    // For example, directory "/var/qm/QM1" gives "/var/qm/QM1/ssl/key.sto".
    defaultStorePath = directory + QStringLiteral("/ssl/key.sto");
}

void CStoreEntry::InitFromStore(const QString& path, const QString& defaultPath) {
    Reset();
    storePath = path;
    defaultStorePath = defaultPath;
}

void CStoreEntry::InitFromLine(const QString& line) {
    Reset();
    // Empty fields are dropped, so later fields shift left. For example, "PASSED,,QM1" yields
    // storePath "QM1", and qmgrName keeps the placeholder. Fields past the third are ignored.
    const QStringList fields = line.split(u',', Qt::SkipEmptyParts);
    if (fields.size() > 0) {
        state = KeywordToState(fields[0]);
    }
    if (fields.size() > 1) {
        storePath = fields[1];
    }
    if (fields.size() > 2) {
        qmgrName = fields[2];
    }
}

QString CStoreEntry::ListLine() const {
    // This reads back through InitFromLine only when neither field is empty nor holds a comma,
    // which RecordProblem checks. For example, PASSED, "/a/key.sto" and "QM1" give
    // "PASSED,/a/key.sto,QM1".
    return StateToKeyword(state) + u',' + storePath + u',' + qmgrName;
}

ListFieldProblem CStoreEntry::RecordProblem() const {
    const ListFieldProblem path = ListFieldProblemOf(storePath);
    // The path's problem wins. The queue manager name is checked only when the path is acceptable.
    return path != ListFieldProblem::None ? path : ListFieldProblemOf(qmgrName);
}

// The line is written Latin-1 encoded and ended with CR LF. It succeeds only when the device
// accepts every byte in one write.
bool CStoreEntry::WriteLine(QIODevice& file) const {
    QByteArray bytes;
    if (!CanBeRecorded() || !EncodeListFileText(ListLine(), bytes)) {
        return false;
    }
    bytes.append("\r\n");
    return file.write(bytes) == bytes.size();
}

ListFieldProblem ListFieldProblemOf(QStringView text) {
    if (text.isEmpty()) {
        return ListFieldProblem::Empty;
    }
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u',':
            return ListFieldProblem::Comma;
        case u'\r':
        case u'\n':
            return ListFieldProblem::LineBreak;
        case u'\0':
            return ListFieldProblem::Nul;
        default:
            if (c.unicode() > 0xFF) {
                return ListFieldProblem::BeyondEightBits;
            }
        }
    }
    return ListFieldProblem::None;
}

QString ListFieldProblemText(ListFieldProblem problem) {
    switch (problem) {
    case ListFieldProblem::None:
        break;
    case ListFieldProblem::Empty:
        return ReasonText(UiStringId::ReasonEmpty);
    case ListFieldProblem::Comma:
        return ReasonText(UiStringId::ReasonComma);
    case ListFieldProblem::LineBreak:
        return ReasonText(UiStringId::ReasonLineBreak);
    case ListFieldProblem::Nul:
        return ReasonText(UiStringId::ReasonNul);
    case ListFieldProblem::BeyondEightBits:
        return ReasonText(UiStringId::ReasonBeyondLatin1);
    }
    // None has no text, so it yields an empty string.
    return {};
}

QString ReasonText(UiStringId id) {
    const std::u16string_view text = kvx::wizardres::englishReasonText(id);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Each character up to 0xFF becomes the one byte of the same value, so U+00E9 becomes 0xE9. `out`
// is left untouched when any character is larger, because the bytes are built aside and moved in
// only at the end.
bool EncodeListFileText(QStringView text, QByteArray& out) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            return false;
        }
        bytes.append(static_cast<char>(c.unicode()));
    }
    out = std::move(bytes);
    return true;
}

} // namespace kvx::engine
