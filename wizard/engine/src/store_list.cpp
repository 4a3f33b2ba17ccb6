// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/store_list.h"

#include "regular_file.h"

#include "kvx/engine/wizard_log.h"

#include <QBuffer>
#include <QFile>

#include <fcntl.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace kvx::engine {
namespace {

// One line of the 8-bit list file: each byte is the character of the same value; the LF that
// ends the line and a CR right before it are not part of it.
QString LineFromBytes(QByteArray bytes) {
    // Only one trailing LF is removed, and a CR only when it directly precedes that LF. A lone CR
    // stays in the text.
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
        }
    }
    // Latin-1 reverses EncodeListFileText byte for byte.
    return QString::fromLatin1(bytes);
}

// The list file's bytes; none where there is no regular file that can be read.
std::optional<QByteArray> ReadListFileBytes(const QString& path) {
    QString reason;
    // The reason is dropped. A missing file, a link or a non-regular file all give nullopt, which
    // stays distinct from an empty file's empty array.
    const posix::UniqueFd fd = OpenRegularFile(path, O_RDONLY, reason);
    QFile file;
    if (!fd.isOpen() || !file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::nullopt;
    return file.readAll();
}

QString WithoutLeadingSpaces(const QString& line) {
    qsizetype start = 0;
    // Only spaces are stripped, not tabs.
    while (start < line.size() && line.at(start) == u' ') {
        ++start;
    }
    return line.mid(start);
}

} // namespace

CStoreList::CStoreList(ILogWriter& log, IUserInterface& ui, StoreEntryContext context)
    : m_log(log), m_ui(ui), m_context(std::move(context)) {}

// Placeholder and empty paths never count as duplicates. Every call that finds a duplicate shows
// the error box, including calls made from AddStoreFile while the list file is read.
bool CStoreList::IsDuplicateStoreFile(const QString& path) {
    m_log.LogMessage(LogMessageId::CheckingDuplicateStoreFile);
    const bool duplicate =
        std::any_of(m_entries.begin(), m_entries.end(), [&path](const auto& entry) {
            const QString& held = entry->storePath;
            return held != kPlaceholder && !held.isEmpty() && held == path;
        });
    if (duplicate) {
        m_ui.ShowMessageBox(UiStringId::DuplicateStoreCaption, UiStringId::DuplicateStoreText,
                            IUserInterface::Icon::Error);
    }
    m_log.LogFlag(LogMessageId::DuplicateStoreFileResult, duplicate);
    return duplicate;
}

// A rejected path is both logged and shown to the user with the reason from ListFieldProblemText.
bool CStoreList::CanRecordStoreFile(const QString& path) {
    const ListFieldProblem problem = ListFieldProblemOf(path);
    if (problem == ListFieldProblem::None) {
        return true;
    }
    const QString reason = ListFieldProblemText(problem);
    m_log.LogMessage(LogMessageId::StoreFileNotAccepted, path, reason);
    m_ui.ShowFileError(UiStringId::StoreNotAcceptedCaption, UiStringId::StoreNotAcceptedText, path,
                       reason);
    return false;
}

bool CStoreList::AddClientStoreFile(const QString& path) {
    if (!CanRecordStoreFile(path)) {
        return false;
    }
    // A client entry always has a placeholder qmgrName, so it is always appended unless its path
    // is a duplicate.
    return AddStoreFile(std::make_unique<CStoreEntry>(m_context, CStoreEntry::ClientStore{path}),
                        true);
}

// The result is true only when no duplicate and no queue-manager match were found, whether or not
// addIfNew let the entry in. Updating a match returns false and copies only the path, state and
// flags. An entry that is not pushed is destroyed on return.
bool CStoreList::AddStoreFile(std::unique_ptr<CStoreEntry> entry, bool addIfNew) {
    const bool duplicate = IsDuplicateStoreFile(entry->storePath);
    m_log.LogMessage(LogMessageId::AddingStoreFile, entry->storePath, entry->qmgrName);

    bool result = false;
    if (!duplicate) {
        CStoreEntry* match = nullptr;
        // The placeholder check keeps client entries from matching one another by their shared
        // placeholder name.
        if (entry->qmgrName != kPlaceholder) { // a client store never updates another entry
            for (const auto& existing : m_entries) {
                if (existing->qmgrName == entry->qmgrName) {
                    match = existing.get();
                    break;
                }
            }
        }
        if (match) {
            m_log.LogNumbers(LogMessageId::UpdatingExistingEntry, static_cast<int>(entry->state),
                             static_cast<int>(entry->flags));
            match->storePath = entry->storePath;
            match->state = entry->state;
            match->flags = entry->flags;
        } else {
            result = true;
            if (addIfNew) {
                m_entries.push_back(std::move(entry));
            }
        }
    }
    m_log.LogFlag(LogMessageId::AddStoreFileResult, result);
    return result;
}

// A null entry or one not held gives nullptr and leaves the list unchanged. Otherwise the caller
// takes ownership of the removed entry.
std::unique_ptr<CStoreEntry> CStoreList::RemoveStoreFile(const CStoreEntry* entry) {
    m_log.LogMessage(LogMessageId::RemovingStoreFile, entry ? entry->storePath : QString());
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [entry](const auto& held) { return held.get() == entry; });
    if (it == m_entries.end()) {
        m_log.LogFlag(LogMessageId::RemoveStoreFileResult, false);
        return nullptr;
    }
    std::unique_ptr<CStoreEntry> removed = std::move(*it);
    m_entries.erase(it);
    m_log.LogFlag(LogMessageId::RemoveStoreFileResult, true);
    return removed;
}

QString CStoreList::MakeListFilePath(const QString& dataDirectory) {
    // The name is appended as is, with no separator added.
    return dataDirectory + QString::fromUtf16(kListFileName);
}

void CStoreList::ReadStoreList() {
    m_log.LogMessage(LogMessageId::ReadingStoreList, m_strListFile);
    int lines = 0;
    // Read from the descriptor that was checked, so that what is read is the regular file the
    // check saw.
    QString reason;
    // A missing, linked or unreadable file just yields 0 lines, and the entries stay as they were.
    const posix::UniqueFd fd = OpenRegularFile(m_strListFile, O_RDONLY, reason);
    if (fd.isOpen()) {
        QFile file;
        if (file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            lines = ReadStoreLines(file);
        }
    }
    m_log.LogNumber(LogMessageId::StoreListReadTotal, lines);
}

// Client lines are appended. Queue-manager lines only update an existing entry of the same name,
// because addIfNew is false for them. Every line read counts, even one that changed nothing.
int CStoreList::ReadStoreLines(QIODevice& device) {
    int lines = 0;
    while (!device.atEnd()) {
        const QByteArray bytes = device.readLine();
        // readLine gives an empty array only when nothing could be read. A blank line still has
        // its LF.
        if (bytes.isEmpty()) {
            break; // read error: keep what was read so far
        }
        const QString line = WithoutLeadingSpaces(LineFromBytes(bytes));
        auto entry = std::make_unique<CStoreEntry>(m_context, CStoreEntry::ListFileLine{line});
        const bool isClient = entry->qmgrName == kPlaceholder;
        AddStoreFile(std::move(entry), isClient);
        ++lines;
    }
    return lines;
}

bool CStoreList::WriteStoreList() {
    m_log.LogMessage(LogMessageId::WritingStoreList, m_strListFile);
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    bool complete = false;
    // The whole list is built in memory first, so the file is touched only with complete content.
    const int lines = WriteStoreLines(content, complete);

    // All lines or none: a failure part way (a full disk, a crash) leaves the list file as the
    // last successful write made it, never a list that reads back otherwise.
    QString reason;
    // A dry run keeps the content for DryRunWouldChangeListFile and never touches the file.
    if (complete && m_dryRun) {
        m_dryRunContent = content.data();
        return true;
    }
    // The content before the first write of the run is kept for ListFileChanged. If no file could
    // be read, it stays unset and is read again on the next write.
    if (complete && !m_bytesBeforeWrites)
        m_bytesBeforeWrites = ReadListFileBytes(m_strListFile);
    if (complete && ReplaceRegularFile(m_strListFile, content.data(), reason)) {
        m_lastWritten = content.data();
        m_log.LogNumber(LogMessageId::StoreListWrittenTotal, lines);
        return true;
    }
    m_log.LogMessage(LogMessageId::StoreListNotWritten, m_strListFile, reason);
    m_log.LogNumber(LogMessageId::StoreListWrittenTotal, 0);
    m_ui.ShowFileError(UiStringId::ListNotSavedCaption, UiStringId::ListNotSavedText, m_strListFile,
                       reason);
    return false;
}

bool CStoreList::DryRunWouldChangeListFile() const {
    // A missing file compares as different, so a dry run that would create the file reports a
    // change.
    return m_dryRunContent && ReadListFileBytes(m_strListFile) != m_dryRunContent;
}

bool CStoreList::ListFileChanged() const {
    // This is false until a write succeeds and the content from before the writes is known.
    return m_lastWritten && m_bytesBeforeWrites && *m_bytesBeforeWrites != m_lastWritten;
}

std::vector<const CStoreEntry*> CStoreList::EntriesNotRecorded() const {
    std::vector<const CStoreEntry*> entries;
    for (const auto& entry : m_entries) {
        // A placeholder path is not empty, so an unrecordable placeholder entry is listed too.
        if (!entry->storePath.isEmpty() && !entry->CanBeRecorded())
            entries.push_back(entry.get());
    }
    return entries;
}

// A client entry shows its path, an entry without a path shows the queue manager name, and any
// other entry shows "QM1 (/path)".
QString CStoreList::EntryText(const CStoreEntry& entry) {
    QString text;
    if (entry.qmgrName == kPlaceholder)
        text = entry.storePath;
    else if (entry.storePath == kPlaceholder || entry.storePath.isEmpty())
        text = entry.qmgrName;
    else
        text = entry.qmgrName + QStringLiteral(" (") + entry.storePath + u')';
    return ReplaceControlCharacters(text, false);
}

void CStoreList::ShowEntriesNotRecorded() const {
    const std::vector<const CStoreEntry*> entries = EntriesNotRecorded();
    // Nothing is shown when every entry can be recorded. Otherwise all the names go into one
    // message, one per line.
    if (entries.empty())
        return;
    QStringList names;
    for (const CStoreEntry* entry : entries)
        names.push_back(EntryText(*entry));
    m_ui.ShowFileError(UiStringId::EntriesNotRecordedCaption, UiStringId::EntriesNotRecordedText,
                       names.join(u'\n'), QString());
}

// Unrecordable entries are skipped without stopping the write. A failed WriteLine stops at once
// with complete false. For example, three entries with the second unrecordable give 2 lines and
// complete true.
int CStoreList::WriteStoreLines(QIODevice& device, bool& complete) const {
    int written = 0;
    for (const auto& entry : m_entries) {
        // A line that would read back as another entry, or as more than one line, is not
        // written at all.
        if (!entry->CanBeRecorded()) {
            m_log.LogMessage(LogMessageId::StoreFileLeftOutOfList, entry->storePath,
                             entry->qmgrName);
            continue;
        }
        if (!entry->WriteLine(device)) {
            complete = false;
            return written;
        }
        ++written;
    }
    complete = true;
    return written;
}

} // namespace kvx::engine
