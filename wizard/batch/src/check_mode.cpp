// SPDX-License-Identifier: Apache-2.0
#include "kvx/batch/check_mode.h"

#include "kvx/engine/check_pass.h"
#include "kvx/engine/checker_runner.h"
#include "kvx/engine/store_choices.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/engine/wizard_log.h"
#include "kvx/engine/wizard_sheet_data.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/text/code_set.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <ctime>
#include <cwchar>
#include <optional>
#include <string>

#include <unistd.h>

namespace kvx::batch {

namespace {

using kvx::engine::CStoreEntry;
using kvx::engine::CStoreList;
using kvx::engine::kPlaceholder;
using kvx::i18n::UiText;
using kvx::wizardres::LogMessageId;
using kvx::wizardres::UiStringId;

// Names and paths in messages come from the registry, the list file and the command line: no
// control character of theirs reaches the terminal.
void Say(std::FILE* to, const QString& text) {
    const QString shown = kvx::engine::ReplaceControlCharacters(text, false);
    std::fputs(("kvxprepw: " + shown + u'\n').toUtf8().constData(), to);
    // Flushed at once so that each message is ordered correctly with the report when both reach
    // one terminal.
    std::fflush(to);
}

// Client entries carry the placeholder as their queue manager name and are passed over, so a
// choice that names the placeholder text finds nothing; nullptr when no queue manager has the
// name.
CStoreEntry* FindQmgr(const CStoreList& list, const QString& name) {
    for (const auto& entry : list.GetStoreList()) {
        if (entry->qmgrName != kPlaceholder && entry->qmgrName == name)
            return entry.get();
    }
    return nullptr;
}

// Only client entries, matched on the exact path, so the caller passes an absolute path to match.
const CStoreEntry* FindClient(const CStoreList& list, const QString& path) {
    for (const auto& entry : list.GetStoreList()) {
        if (entry->qmgrName == kPlaceholder && entry->storePath == path)
            return entry.get();
    }
    return nullptr;
}

// A store file named on the command line: as the file dialog would give it, the full path of
// a file that exists.
bool ExistingFile(const QString& path, QString& absolute) {
    const QFileInfo info(path);
    // Set even when the file is missing, so that the refusal names the full path.
    absolute = info.absoluteFilePath();
    return info.isFile();
}

bool IsQmgrChoice(const Choice& choice) {
    return choice.kind == Choice::Kind::Store || choice.kind == Choice::Kind::NotUsed;
}

// The queue manager page's choices, as its Locate and its check box take them. False, with the
// reason said, at the first that is refused.
bool TakeQmgrChoices(const CheckOptions& options, CStoreList& list, std::FILE* messages) {
    // The choices apply in command-line order, so for one queue manager a later choice acts after
    // an earlier one.
    for (const Choice& choice : options.choices) {
        if (!IsQmgrChoice(choice))
            continue;
        CStoreEntry* qmgr = FindQmgr(list, choice.qmgr);
        if (!qmgr) {
            Say(messages, QStringLiteral("%1: there is no queue manager %2 on this computer.")
                              .arg(choice.option, choice.qmgr));
            return false;
        }
        if (choice.kind == Choice::Kind::NotUsed) {
            // The toggle is made only while the path is not the placeholder, which the reports
            // read as a queue manager without SSL.
            if (qmgr->storePath != kPlaceholder)
                kvx::engine::ToggleNotUsed(*qmgr);
            continue;
        }
        QString path;
        if (!ExistingFile(choice.path, path)) {
            Say(messages, QStringLiteral("%1: there is no file %2.").arg(choice.option, path));
            return false;
        }
        // A refusal has already been shown through the user interface, on standard error, so only
        // the option is named here.
        if (kvx::engine::LocateStore(list, *qmgr, path) == kvx::engine::LocateResult::Refused) {
            Say(messages, QStringLiteral("%1: refused, as said above.").arg(choice.option));
            return false;
        }
    }
    // Applied after the explicit choices, so it reaches only queue managers still without a path
    // whose proposed default is an existing file; one chosen with --store or --not-used keeps that
    // choice.
    if (options.useProposed) {
        for (const auto& entry : list.GetStoreList()) {
            if (entry->qmgrName == kPlaceholder || !entry->storePath.isEmpty() ||
                !QFileInfo(entry->defaultStorePath).isFile())
                continue;
            if (kvx::engine::LocateStore(list, *entry, entry->defaultStorePath) ==
                kvx::engine::LocateResult::Refused) {
                Say(messages, QStringLiteral("--use-proposed: %1 for %2 refused, as said above.")
                                  .arg(entry->defaultStorePath, entry->qmgrName));
                return false;
            }
        }
    }
    return true;
}

// The client page's choices, as its Add and Remove take them.
bool TakeClientChoices(const CheckOptions& options, CStoreList& list, std::FILE* messages) {
    for (const Choice& choice : options.choices) {
        if (choice.kind == Choice::Kind::AddClient) {
            QString path;
            if (!ExistingFile(choice.path, path)) {
                Say(messages, QStringLiteral("%1: there is no file %2.").arg(choice.option, path));
                return false;
            }
            // The list says why it refused, as with Locate.
            if (!list.AddClientStoreFile(path)) {
                Say(messages, QStringLiteral("%1: refused, as said above.").arg(choice.option));
                return false;
            }
        } else if (choice.kind == Choice::Kind::RemoveClient) {
            // A removal needs no existing file: the path is only made absolute to match the list's
            // entries.
            const QString path = QFileInfo(choice.path).absoluteFilePath();
            const CStoreEntry* client = FindClient(list, path);
            // An unknown path and a removal the list refuses get the same message.
            if (!client || !list.RemoveStoreFile(client)) {
                Say(messages, QStringLiteral("%1: %2 is no client's store file in the list.")
                                  .arg(choice.option, path));
                return false;
            }
        }
    }
    return true;
}

// The list file leaves out an entry it cannot hold, and the transfer step would never see it:
// a failure to record, said here once for all such entries.
bool AllRecorded(const CStoreList& list, std::FILE* messages) {
    // Called after each write that counts, so that a run whose writes succeed still fails when
    // entries are left out.
    const std::vector<const CStoreEntry*> left = list.EntriesNotRecorded();
    if (left.empty())
        return true;
    QStringList names;
    for (const CStoreEntry* entry : left)
        names.push_back(CStoreList::EntryText(*entry));
    Say(messages, QStringLiteral("the list file %1 cannot record %2: a queue manager name with a "
                                 "comma, a line break or a character beyond U+00FF; the "
                                 "migration will not see %3.")
                      .arg(list.ListFile(), names.join(QStringLiteral(", ")),
                           left.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    return false;
}

// Columns in a terminal: East Asian wide characters take two cells.
int DisplayWidth(const QString& text) {
    // The count follows the current locale's idea of width: "ab" followed by one CJK ideograph
    // gives 1 + 1 + 2 = 4.
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const int cells = ::wcwidth(static_cast<wchar_t>(c));
        // A character wcwidth cannot measure (it returns -1) is counted as one cell.
        width += cells < 0 ? 1 : cells;
    }
    return width;
}

QString Padded(const QString& text, int width) {
    // Text already wider than the column gets no padding, rather than a negative count.
    return text + QString(std::max(0, width - DisplayWidth(text)), u' ');
}

void SayIfDryRun(const CheckOptions& options, std::FILE* messages) {
    if (options.dryRun)
        Say(messages, QStringLiteral("dry run: neither the list file nor the log was written."));
}

QString HostName() {
    // Zero-filled, with one byte held back from gethostname, so the name stays terminated even
    // when truncated; an empty string on failure.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

} // namespace

QString ProgressLine(int number, int total, const QString& path) {
    // Line breaks become spaces first so the line stays whole; any other control character is then
    // replaced.
    return kvx::engine::ReplaceControlCharacters(
        kvx::i18n::CheckProgressText(number, total, path).replace(u'\n', u' '), false);
}

QByteArray TextReport(const CStoreList& list, const QByteArray& codeSet,
                      const VerifyResults* verified) {
    // The first row is the heading; the Findings heading is not translated.
    std::vector<std::array<QString, 4>> rows{
        {UiText(UiStringId::StatusHeader), UiText(UiStringId::CertificateStoreHeader),
         UiText(UiStringId::UsedByHeader), QStringLiteral("Findings")}};
    for (const auto& entry : list.GetStoreList()) {
        // Entries without SSL have no store file and no row here, though the JSON report lists
        // them.
        if (entry->storePath == kPlaceholder)
            continue;
        rows.push_back({UiText(kvx::engine::DisplayOfState(entry->state).textId), entry->storePath,
                        kvx::engine::UsedBy(*entry, UiText(UiStringId::ClientUser)),
                        verified ? FindingsCell(*verified, *entry) : QString()});
    }
    // Only the first three columns are measured: the last column of a line is never padded, so no
    // line ends in spaces.
    int widths[3] = {0, 0, 0};
    for (const auto& row : rows) {
        for (int column = 0; column < 3; ++column)
            widths[column] = std::max(widths[column], DisplayWidth(row[column]));
    }
    QString text;
    for (const auto& row : rows) {
        text += Padded(row[0], widths[0]) + QStringLiteral("  ") + Padded(row[1], widths[1]) +
                QStringLiteral("  ");
        // Without verification the user column is the last one and stays unpadded.
        text += verified ? Padded(row[2], widths[2]) + QStringLiteral("  ") + row[3] : row[2];
        text += u'\n';
    }
    // An empty code set is taken as UTF-8.
    const kvx::text::CodeSet target(codeSet.isEmpty() ? std::string("UTF-8")
                                                      : codeSet.toStdString());
    // Paths and names come from files and the registry: no control character reaches the
    // terminal.
    const QByteArray utf8 = kvx::engine::ReplaceControlCharacters(text, true).toUtf8();
    const std::string encoded =
        target.fromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size()));
}

QJsonValue VerifyValue(const VerifyResults* verified, const CStoreEntry& entry) {
    // Null without --verify, for a store not verified, and for one whose verification failed;
    // RunCheckMode reports that failure on the message stream.
    if (!verified)
        return QJsonValue();
    const auto found = verified->find(&entry);
    if (found == verified->end() || !found->second.failure.isEmpty())
        return QJsonValue();
    QJsonObject verify;
    verify.insert(QStringLiteral("errors"), found->second.errors);
    verify.insert(QStringLiteral("warnings"), found->second.warnings);
    verify.insert(QStringLiteral("findings"), found->second.findings);
    return verify;
}

QByteArray JsonReport(const CStoreList& list, bool checked, const QStringList& withoutStore,
                      bool dryRun, const VerifyResults* verified) {
    QJsonArray stores;
    for (const auto& entry : list.GetStoreList()) {
        const bool usesSsl = entry->storePath != kPlaceholder;
        // The checker's exit status and output exist only for entries the check pass ran; others
        // get null.
        const bool run = (entry->flags & kvx::engine::kEntryChecked) != 0;
        QJsonObject store;
        store.insert(QStringLiteral("queueManager"),
                     entry->qmgrName == kPlaceholder ? QJsonValue() : QJsonValue(entry->qmgrName));
        // Null both for an entry without SSL and for a queue manager whose store was never chosen.
        store.insert(QStringLiteral("path"), usesSsl && !entry->storePath.isEmpty()
                                                 ? QJsonValue(entry->storePath)
                                                 : QJsonValue());
        store.insert(QStringLiteral("usesSsl"), usesSsl);
        store.insert(QStringLiteral("state"), kvx::engine::StateToKeyword(entry->state));
        // The words the check page shows for the state, in the run's language.
        store.insert(QStringLiteral("status"),
                     UiText(kvx::engine::DisplayOfState(entry->state).textId));
        store.insert(QStringLiteral("stateNumber"), static_cast<int>(entry->state));
        // An entry without SSL needs no migration, so it counts as ready.
        store.insert(QStringLiteral("ready"), !usesSsl || entry->IsReady());
        store.insert(QStringLiteral("recorded"), entry->CanBeRecorded());
        store.insert(QStringLiteral("checkerExitStatus"),
                     run ? QJsonValue(entry->GetExitCode()) : QJsonValue());
        store.insert(QStringLiteral("checkerOutput"),
                     run ? QJsonValue(entry->GetStdOutText()) : QJsonValue());
        store.insert(QStringLiteral("verify"), VerifyValue(verified, *entry));
        stores.append(store);
    }
    QJsonObject document;
    document.insert(QStringLiteral("format"), QStringLiteral("kvxprepw-check/1"));
    document.insert(QStringLiteral("host"), HostName());
    document.insert(QStringLiteral("listFile"), list.ListFile());
    document.insert(QStringLiteral("checked"), checked);
    document.insert(QStringLiteral("dryRun"), dryRun);
    // Only a dry run can tell: a run has already written it.
    document.insert(QStringLiteral("listFileWouldChange"),
                    dryRun ? QJsonValue(list.DryRunWouldChangeListFile()) : QJsonValue());
    // Compared with the bytes the file held before this run's first write, so that a caller
    // learns in one run what a dry run and a comparison of its own would tell it.
    document.insert(QStringLiteral("listFileChanged"), !dryRun && list.ListFileChanged());
    // Never ready when the check did not run, even if every entry's state would say so.
    document.insert(QStringLiteral("ready"), checked && kvx::engine::AllStoresReady(list));
    document.insert(QStringLiteral("queueManagersWithoutStore"),
                    QJsonArray::fromStringList(withoutStore));
    document.insert(QStringLiteral("stores"), stores);
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// Follows the wizard's page order: each page's log entry, then its choices, then its list-file
// write, and the check page last.
int RunCheckMode(const CheckOptions& options, kvx::engine::CDAVOdeveRodizAriApp& app,
                 const CheckOutput& output) {
    kvx::engine::CWizardSheetData sheet(app);
    sheet.InitStoreList();
    CStoreList& list = sheet.StoreList();
    // Set before any write, so that every WriteStoreList below honours the dry run.
    list.SetDryRun(options.dryRun);
    // A failed write does not stop the run; it only turns the exit status into kListFileNotWritten
    // at the end.
    bool written = true;

    app.LogMessage(LogMessageId::PageWelcomeActive);
    app.LogMessage(LogMessageId::PageIntroActive);
    // Without queue managers the wizard has no page for them, but a choice that names one is
    // still refused: there is none of that name.
    if (sheet.QmgrCount() > 0)
        app.LogMessage(LogMessageId::PageQmgrSelectActive);
    // Returns before any write, so a refused choice leaves the list file as it was.
    if (!TakeQmgrChoices(options, list, output.messages))
        return kUsageOrRefused;

    const std::vector<const CStoreEntry*> without = kvx::engine::QmgrsWithoutStore(list);
    // The client choices are still taken so that the recorded list holds every choice of the
    // command line.
    if (!without.empty()) {
        // The wizard would not let Next through: nothing is checked, the choices are recorded.
        if (!TakeClientChoices(options, list, output.messages))
            return kUsageOrRefused;
        // The first write of this branch, so assigned rather than combined.
        written = list.WriteStoreList();
        QStringList names;
        for (const CStoreEntry* qmgr : without)
            names.push_back(qmgr->qmgrName);
        Say(output.messages,
            QStringLiteral("no store file for the queue manager(s) %1; nothing was checked. Give "
                           "--store QM=PATH, --not-used QM or --use-proposed.")
                .arg(names.join(QStringLiteral(", "))));
        written = AllRecorded(list, output.messages) && written;
        if (options.json)
            std::fputs(JsonReport(list, false, names, options.dryRun).constData(), output.report);
        SayIfDryRun(options, output.messages);
        // A write failure outranks the missing store in the exit status.
        return written ? kQmgrWithoutStore : kListFileNotWritten;
    }
    // The queue manager page writes when left, and exists only when there are queue managers.
    if (sheet.QmgrCount() > 0)
        written = list.WriteStoreList() && written;

    app.LogMessage(LogMessageId::PageClientSelectActive);
    if (!TakeClientChoices(options, list, output.messages))
        return kUsageOrRefused;
    // Written again after the client page, as the wizard does when that page is left.
    written = list.WriteStoreList() && written;

    app.LogMessage(LogMessageId::PageCheckActive);
    kvx::engine::LogCheckSummary(list, app, UiText(UiStringId::ClientUser));
    QStringList unstarted;
    const bool passWritten = kvx::engine::RunCheckPass(
        list, true, app,
        [&output](int number, int total, const CStoreEntry& entry) {
            if (!output.progress)
                return;
            // Encoded for the local code set, as a terminal shows it.
            std::fputs(
                (ProgressLine(number, total, entry.storePath) + u'\n').toLocal8Bit().constData(),
                output.messages);
            std::fflush(output.messages);
        },
        [&output, &unstarted](const CStoreEntry& entry, int result) {
            const QString program = kvx::engine::CheckerProgram(entry);
            // One message per checker program, however many stores it fails to start for.
            if (result != kvx::engine::RUNNER_START_FAILED || unstarted.contains(program))
                return;
            unstarted.push_back(program);
            Say(output.messages,
                QStringLiteral("the checker %1 cannot be started; no store was checked with it.")
                    .arg(program));
        });
    written = passWritten && written;
    written = AllRecorded(list, output.messages) && written;
    // Taken before verification, which reads the stores only and cannot change this.
    const bool ready = kvx::engine::AllStoresReady(list);
    if (ready)
        app.LogMessage(LogMessageId::PageCompleteActive);

    // The verification reads the stores only: the list file and the log stay as the check left
    // them.
    std::optional<VerifyResults> verified;
    bool verifyFailed = false;
    if (options.verify) {
        verified = VerifyReadyStores(
            list, {options.level, options.warnDays, static_cast<std::int64_t>(std::time(nullptr))});
        for (const auto& [entry, findings] : *verified) {
            if (!findings.failure.isEmpty())
                Say(output.messages, QStringLiteral("--verify: %1 could not be verified: %2")
                                         .arg(entry->storePath, findings.failure));
            // A store that could not be verified counts as failed, as does one with errors;
            // warnings alone do not.
            verifyFailed = verifyFailed || !findings.failure.isEmpty() || findings.errors > 0;
        }
    }
    // Null without --verify, which leaves out the Findings column and gives null "verify" values.
    const VerifyResults* shown = verified ? &*verified : nullptr;
    if (options.json)
        std::fputs(JsonReport(list, true, {}, options.dryRun, shown).constData(), output.report);
    else
        std::fputs(TextReport(list, app.Context().checkerCodeSet, shown).constData(),
                   output.report);
    std::fflush(output.report);
    SayIfDryRun(options, output.messages);
    // An unwritten list file outranks everything else; then --strict turns a failed verification
    // into status 1 even when every store is ready.
    if (!written)
        return kListFileNotWritten;
    if (options.strict && verifyFailed)
        return kNotReady;
    return ready ? kAllReady : kNotReady;
}

} // namespace kvx::batch
