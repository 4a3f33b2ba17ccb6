// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/user_interface.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kvx::engine {

/// Name of the list file in the data directory.
inline constexpr char16_t kListFileName[] = u"KVXPREPW.lst";

/// The wizard's list of store entries and its list file. Entries are appended at the tail and
/// never sorted; the list owns them.
class CStoreList {
public:
    using Entries = std::vector<std::unique_ptr<CStoreEntry>>;

    /// `log` and `ui` must outlive the list; `context` is given to every entry the list creates
    /// from the list file.
    CStoreList(ILogWriter& log, IUserInterface& ui, StoreEntryContext context);

    /// The list itself, in order. Entries may be edited in place; add and remove through the
    /// operations below.
    const Entries& GetStoreList() const { return m_entries; }

    /// Offers a new entry. Returns true when it is neither a duplicate store file nor merged into
    /// the existing entry of the same queue manager; it is then appended when `addIfNew` is true.
    /// Otherwise (and when it is not appended) the entry is destroyed.
    bool AddStoreFile(std::unique_ptr<CStoreEntry> entry, bool addIfNew);
    /// Unlinks the entry and hands it back; null when it is not in the list.
    std::unique_ptr<CStoreEntry> RemoveStoreFile(const CStoreEntry* entry);
    /// True when another entry already holds `path` as its store file ("-" and the empty path
    /// never do); shows the duplicate store message box in that case.
    bool IsDuplicateStoreFile(const QString& path);
    /// Tests a store path the user chose before it enters the list: false, with a message to
    /// the user naming the path and the reason and log entry StoreFileNotAccepted, when the list
    /// file cannot record it (ListFieldProblemOf). The pages ask this before they add or assign a
    /// path.
    bool CanRecordStoreFile(const QString& path);
    /// The client page's "Add...": a client entry for `path` unless the list file cannot record
    /// the path (see CanRecordStoreFile); then offered with AddStoreFile, appended unless it is
    /// a duplicate. True when it was appended.
    bool AddClientStoreFile(const QString& path);

    /// "<dataDirectory>KVXPREPW.lst"; the data directory ends with "/".
    static QString MakeListFilePath(const QString& dataDirectory);
    void SetListFile(const QString& path) { m_strListFile = path; }
    const QString& ListFile() const { return m_strListFile; }

    /// Reads the list file into the list: client lines are appended, queue manager lines update
    /// the entry of that queue manager. A missing or unreadable file reads nothing, and so does
    /// anything that is not a regular file or is a symbolic link.
    void ReadStoreList();
    /// Replaces the list file with one line per entry that it can record; an entry it cannot
    /// (see CStoreEntry::RecordProblem) is left out and logged (StoreFileLeftOutOfList). The file
    /// is replaced whole or not at all (see ReplaceRegularFile, which also refuses a symbolic link
    /// or anything but a regular file). When it could not be written the user is told the path and
    /// the reason, StoreListNotWritten and StoreListWrittenTotal with 0 are logged, and the result
    /// is false.
    bool WriteStoreList();
    /// In a dry run WriteStoreList makes the lines (and logs what it would leave out) but leaves
    /// the list file as it is, and succeeds.
    void SetDryRun(bool dryRun) { m_dryRun = dryRun; }
    /// In a dry run: whether the list file's bytes differ from what the last WriteStoreList would
    /// have written (a missing or unreadable file differs); false when nothing would be written.
    bool DryRunWouldChangeListFile() const;
    /// Outside a dry run: whether the list file's bytes now differ from those it held before
    /// this list's first WriteStoreList (a file that was not there differs from any written);
    /// false when nothing was written, or the writes left the same bytes.
    bool ListFileChanged() const;
    /// The entries with a store file (or the not-used mark) that every write leaves out, as the
    /// list file cannot record them (a queue manager name with a character beyond U+00FF, for
    /// one). A queue manager without a store yet is not among them.
    std::vector<const CStoreEntry*> EntriesNotRecorded() const;
    /// How an entry is named to the user: "QM1 (/path/key.sto)", the path of a client's store,
    /// the queue manager's name alone when it does not use SSL; control characters as '?'.
    static QString EntryText(const CStoreEntry& entry);
    /// Tells the user of EntriesNotRecorded in one message box naming each of them; nothing when
    /// there are none.
    void ShowEntriesNotRecorded() const;

    /// Reads list-file lines from an open device; returns the number of lines read.
    int ReadStoreLines(QIODevice& device);
    /// Writes one line per entry that the list file can record to an open device, leaving out
    /// and logging the others, and stopping at the first line the device refuses; returns the
    /// number of lines written and sets `complete` unless the device refused one.
    int WriteStoreLines(QIODevice& device, bool& complete) const;

private:
    ILogWriter& m_log;
    IUserInterface& m_ui;
    StoreEntryContext m_context;
    Entries m_entries;
    QString m_strListFile;
    bool m_dryRun = false;
    /// What the dry run's last WriteStoreList would have written.
    std::optional<QByteArray> m_dryRunContent;
    /// The list file's bytes before the first write (none where it could not be read), once a
    /// write was attempted.
    std::optional<std::optional<QByteArray>> m_bytesBeforeWrites;
    /// What the last successful write left in the list file.
    std::optional<QByteArray> m_lastWritten;
};

} // namespace kvx::engine
