// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/store_list.h"

#include "kvx/testsupport/engine/files.h"
#include "kvx/testsupport/engine/recording_log.h"
#include "kvx/testsupport/engine/user_interfaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvx::engine {
namespace {

using testing::ElementsAre;

using kvx::testsupport::LogEntry;
using kvx::testsupport::RecordingLog;
using kvx::testsupport::RecordingUserInterface;

/// A file error as StoreListTest::FileErrors lists it: "caption|text|path|reason".
std::string FileError(UiStringId caption, UiStringId text, const QString& path,
                      const QString& reason) {
    // Joins the caption and text ids (as unsigned numbers) with the path and reason using '|', so
    // that a whole error box compares as one std::string in gmock matchers. For example, path
    // "/c/a.sto" and reason "it is empty" give "<caption>|<text>|/c/a.sto|it is empty".
    return QStringList{QString::number(static_cast<unsigned>(caption)),
                       QString::number(static_cast<unsigned>(text)), path, reason}
        .join('|')
        .toStdString();
}

using kvx::testsupport::ReadFileBytes;
using kvx::testsupport::WriteFileBytes;

// Each test gets a fresh temporary directory with the list file path set in SetUp. A recording log
// and a recording user interface capture everything CStoreList reports, and the list under test is
// wired to both of them.
class StoreListTest : public testing::Test {
protected:
    void SetUp() override {
        // If the temporary directory could not be made, the test stops here rather than writing
        // the list file somewhere unknown.
        ASSERT_TRUE(dir.isValid());
        // MakeListFilePath only appends the file name, as ListFileLivesInTheDataDirectory shows,
        // so the directory is passed with its trailing slash.
        list.SetListFile(CStoreList::MakeListFilePath(dir.path() + "/"));
    }

    // As discovery makes them: a queue manager entry without a store file yet.
    void Discover(const QString& name) {
        // The entry is rooted in /srv/Qmgrs/<name>, and its defaultStorePath is derived from that
        // directory (for example /srv/Qmgrs/QM2/ssl/key.sto, as the merge test checks).
        auto entry = std::make_unique<CStoreEntry>(
            context, CStoreEntry::QueueManager{name, "/srv/Qmgrs/" + name});
        // Clearing the path leaves a queue manager whose store is not yet known; its line is
        // "UNKNOWN,,<name>".
        entry->storePath.clear();
        // ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test.
        ASSERT_TRUE(list.AddStoreFile(std::move(entry), true));
    }
    // A client entry; its line carries "-" in the queue manager field.
    std::unique_ptr<CStoreEntry> Client(const QString& path) {
        return std::make_unique<CStoreEntry>(context, CStoreEntry::ClientStore{path});
    }
    // An entry parsed from one list file line of the form "state,store path,queue manager".
    std::unique_ptr<CStoreEntry> Line(const QString& line) {
        return std::make_unique<CStoreEntry>(context, CStoreEntry::ListFileLine{line});
    }
    // Renders the list in its current order, so one comparison checks both the order and the
    // contents.
    QStringList Lines() const {
        QStringList lines;
        for (const auto& entry : list.GetStoreList()) {
            lines << entry->ListLine();
        }
        return lines;
    }

    // Declared before the list and removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    /// The plain message boxes shown; each must be the duplicate store file's.
    int DuplicateBoxes() const {
        int count = 0;
        for (const auto& box : ui.boxes) {
            // File error boxes are checked separately through FileErrors.
            if (box.fileError)
                continue;
            EXPECT_EQ(box.caption, UiStringId::DuplicateStoreCaption);
            EXPECT_EQ(box.text, UiStringId::DuplicateStoreText);
            EXPECT_EQ(box.icon, IUserInterface::Icon::Error);
            ++count;
        }
        return count;
    }

    // Returns only the file error boxes, in the order they were shown, formatted by FileError.
    std::vector<std::string> FileErrors() const {
        std::vector<std::string> errors;
        for (const auto& box : ui.boxes) {
            if (box.fileError)
                errors.push_back(FileError(box.caption, box.text, box.path, box.reason));
        }
        return errors;
    }

    RecordingLog log;
    RecordingUserInterface ui;
    StoreEntryContext context;
    // Declared last because members are initialized in declaration order, and the list refers to
    // the log, the user interface and the context.
    CStoreList list{log, ui, context};
};

TEST_F(StoreListTest, ListFileLivesInTheDataDirectory) {
    EXPECT_EQ(CStoreList::MakeListFilePath("/var/tessel/"), "/var/tessel/KVXPREPW.lst");
    // The path is not normalized, so a doubled separator is kept.
    EXPECT_EQ(CStoreList::MakeListFilePath("/var/tessel//"), "/var/tessel//KVXPREPW.lst");
}

TEST_F(StoreListTest, ClientsAreAppendedAtTheTailAndQueueManagersMerged) {
    Discover("QM1");
    Discover("QM2");
    // Clearing the log leaves only the next call's entries to check.
    log.entries.clear();

    EXPECT_TRUE(list.AddStoreFile(Client("/c/b.sto"), true));
    // The duplicate check comes before the add. AddingStoreFile logs the path and the queue
    // manager field, which is "-" for a client.
    EXPECT_THAT(log.entries, ElementsAre(LogEntry(LogMessageId::CheckingDuplicateStoreFile),
                                         LogEntry(LogMessageId::DuplicateStoreFileResult, "FALSE"),
                                         LogEntry(LogMessageId::AddingStoreFile, "/c/b.sto", "-"),
                                         LogEntry(LogMessageId::AddStoreFileResult, "TRUE")));
    // Clients go to the tail in call order, after the discovered queue managers.
    EXPECT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));

    // A line for QM2 updates QM2's entry: store path, state and flags; its proposal stays.
    log.entries.clear();
    auto update = Line("SOME_FAILURES,/q/qm2.sto,QM2");
    update->flags = kEntryCreated | kEntryChecked;
    // This returns false because nothing new is added: the line merges into the existing QM2
    // entry, and its flags become 3.
    EXPECT_FALSE(list.AddStoreFile(std::move(update), false));
    EXPECT_THAT(log.entries,
                ElementsAre(LogEntry(LogMessageId::CheckingDuplicateStoreFile),
                            LogEntry(LogMessageId::DuplicateStoreFileResult, "FALSE"),
                            LogEntry(LogMessageId::AddingStoreFile, "/q/qm2.sto", "QM2"),
                            LogEntry(LogMessageId::UpdatingExistingEntry, "17", "3"),
                            LogEntry(LogMessageId::AddStoreFileResult, "FALSE")));
    // Index 1, because QM2 was discovered second and the clients went to the tail.
    const CStoreEntry& qm2 = *list.GetStoreList()[1];
    EXPECT_EQ(qm2.storePath, "/q/qm2.sto");
    EXPECT_EQ(qm2.state, StoreState::SOME_FAILURES);
    EXPECT_EQ(qm2.flags, 3u);
    EXPECT_EQ(qm2.defaultStorePath, "/srv/Qmgrs/QM2/ssl/key.sto");

    // A new queue manager offered without addIfNew is accepted but not kept.
    EXPECT_TRUE(list.AddStoreFile(Line("PASSED,/q/qm9.sto,QM9"), false));
    // No QM9 entry is expected below, yet the call reports true.
    EXPECT_EQ(Lines(), (QStringList{"UNKNOWN,,QM1", "SOME_FAILURES,/q/qm2.sto,QM2",
                                    "UNKNOWN,/c/b.sto,-", "UNKNOWN,/c/a.sto,-"}));
    EXPECT_EQ(DuplicateBoxes(), 0);
}

TEST_F(StoreListTest, DuplicateStoreFileIsRefusedWithTheMessageBox) {
    Discover("QM1");
    // The line merges into QM1 and gives it the store path /s/key.sto.
    ASSERT_FALSE(list.AddStoreFile(Line("PASSED,/s/key.sto,QM1"), false));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    log.entries.clear();

    // The path of a queue manager's store, offered as a client or for another queue manager.
    EXPECT_FALSE(list.AddStoreFile(Client("/s/key.sto"), true));
    EXPECT_THAT(log.entries, ElementsAre(LogEntry(LogMessageId::CheckingDuplicateStoreFile),
                                         LogEntry(LogMessageId::DuplicateStoreFileResult, "TRUE"),
                                         LogEntry(LogMessageId::AddingStoreFile, "/s/key.sto", "-"),
                                         LogEntry(LogMessageId::AddStoreFileResult, "FALSE")));
    // /c/a.sto already belongs to a client, so offering it for QM1 is refused as a duplicate as
    // well.
    EXPECT_FALSE(list.AddStoreFile(Line("UNKNOWN,/c/a.sto,QM1"), false));
    // One duplicate box for each of the two refusals.
    EXPECT_EQ(DuplicateBoxes(), 2);
    EXPECT_EQ(Lines(), (QStringList{"PASSED,/s/key.sto,QM1", "UNKNOWN,/c/a.sto,-"}));

    // Letter case makes another file; "-" and the empty path are never duplicates.
    EXPECT_FALSE(list.IsDuplicateStoreFile("/C/a.sto"));
    // Adding a second entry with an empty path (QM2) and one with "-" shows that neither counts as
    // a duplicate, even when repeated.
    ASSERT_TRUE(list.AddStoreFile(Client("-"), true));
    Discover("QM2");
    EXPECT_FALSE(list.IsDuplicateStoreFile("-"));
    EXPECT_FALSE(list.IsDuplicateStoreFile(""));
    EXPECT_EQ(DuplicateBoxes(), 2);
}

TEST_F(StoreListTest, RemovedEntryIsHandedBackAndGoesToTheTailWhenAddedAgain) {
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/b.sto"), true));
    CStoreEntry* first = list.GetStoreList()[0].get();
    log.entries.clear();

    // Ownership comes back to the caller as the same object, not a copy.
    std::unique_ptr<CStoreEntry> removed = list.RemoveStoreFile(first);
    ASSERT_EQ(removed.get(), first);
    EXPECT_THAT(log.entries, ElementsAre(LogEntry(LogMessageId::RemovingStoreFile, "/c/a.sto"),
                                         LogEntry(LogMessageId::RemoveStoreFileResult, "TRUE")));

    log.entries.clear();
    // first still points at the live object held by removed. Since that object is no longer in the
    // list, the call returns nullptr and logs FALSE.
    EXPECT_EQ(list.RemoveStoreFile(first), nullptr);
    EXPECT_THAT(log.entries, ElementsAre(LogEntry(LogMessageId::RemovingStoreFile, "/c/a.sto"),
                                         LogEntry(LogMessageId::RemoveStoreFileResult, "FALSE")));

    // A re-added entry is treated like any new client and lands after /c/b.sto.
    ASSERT_TRUE(list.AddStoreFile(std::move(removed), true));
    EXPECT_EQ(Lines(), (QStringList{"UNKNOWN,/c/b.sto,-", "UNKNOWN,/c/a.sto,-"}));
}

TEST_F(StoreListTest, MissingListFileReadsNothing) {
    Discover("QM1");
    log.entries.clear();
    // With no list file, only the reading message and a total of 0 are logged, and the discovered
    // entry is left as it was.
    list.ReadStoreList();
    EXPECT_THAT(log.entries, ElementsAre(LogEntry(LogMessageId::ReadingStoreList, list.ListFile()),
                                         LogEntry(LogMessageId::StoreListReadTotal, "0")));
    EXPECT_EQ(Lines(), QStringList{"UNKNOWN,,QM1"});
}

// ---- Reading and writing back: a table of list files --------------------------------------

struct ListFileCase {
    const char* name;
    // Queue manager names passed to Discover before the file is read.
    std::vector<const char*> discovered;
    QByteArray file;
    // The number that the final StoreListReadTotal log entry must report.
    int linesRead;
    int duplicateBoxes;
    // The exact bytes expected from WriteStoreList after reading.
    QByteArray written;
    /// Entries the list file cannot record, left out on writing: "store path|queue manager".
    std::vector<std::string> leftOut = {};
};

// Lets gtest print just the case name, instead of the raw bytes of the struct, when a case fails.
void PrintTo(const ListFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ListFileTest : public StoreListTest, public testing::WithParamInterface<ListFileCase> {};

// The flow is: discover, write the file, read it, check the read total and the boxes, then clear
// the log, write back, and compare the bytes and the log.
TEST_P(ListFileTest, ReadsAndWritesBack) {
    const ListFileCase& c = GetParam();
    for (const char* name : c.discovered) {
        Discover(name);
    }
    ASSERT_TRUE(WriteFileBytes(list.ListFile(), c.file));
    list.ReadStoreList();
    // The read total is always the last entry that ReadStoreList logs.
    EXPECT_EQ(log.entries.back(),
              LogEntry(LogMessageId::StoreListReadTotal, QString::number(c.linesRead)));
    EXPECT_EQ(DuplicateBoxes(), c.duplicateBoxes);

    log.entries.clear();
    EXPECT_TRUE(list.WriteStoreList());
    EXPECT_EQ(ReadFileBytes(list.ListFile()), c.written);
    std::vector<std::string> expectedLog{LogEntry(LogMessageId::WritingStoreList, list.ListFile())};
    // Each "path|queue manager" becomes the two arguments of StoreFileLeftOutOfList; for example,
    // "|QM3" gives an empty path and QM3.
    for (const std::string& entry : c.leftOut)
        expectedLog.push_back(RecordingLog::Format(LogMessageId::StoreFileLeftOutOfList,
                                                   QString::fromStdString(entry).split('|')));
    expectedLog.push_back(
        LogEntry(LogMessageId::StoreListWrittenTotal, QString::number(c.written.count('\n'))));
    EXPECT_EQ(log.entries, expectedLog);
    // Leaving an entry out is only logged; it never shows a file error box.
    EXPECT_THAT(FileErrors(), ElementsAre());
}

// Each case reads the file into a list holding the discovered queue managers and writes it back.
// The cases show that written lines always end in CRLF, and queue manager lines keep discovery
// order ahead of clients in file order. Fields split at every comma: "PASSED,,QM1" skips the empty
// field and reads as the client "QM1", while "/my,dir/a.sto" makes "/my" the path of an
// undiscovered queue manager, so nothing is written. A leading tab stays in the state field, which
// then reads as UNKNOWN.
INSTANTIATE_TEST_SUITE_P(
    Files, ListFileTest,
    testing::Values(
        ListFileCase{"ClientsInFileOrder",
                     {},
                     "SOME_FAILURES,/c/b.sto,-\r\nPASSED,/c/a.sto,-\r\n",
                     2,
                     0,
                     "SOME_FAILURES,/c/b.sto,-\r\nPASSED,/c/a.sto,-\r\n"},
        // QM3's store is not identified yet: "UNKNOWN,,QM3" would read back as a client store
        // "QM3", so QM3 has no line until it has a store path or "-".
        ListFileCase{"QueueManagerLinesUpdateDiscoveredOnes",
                     {"QM1", "QM2", "QM3"},
                     "PASSED,/d/qm2/key.sto,QM2\r\nUNKNOWN,-,QM1\r\nPASSED,/c/a.sto,-\r\n",
                     3,
                     0,
                     "UNKNOWN,-,QM1\r\nPASSED,/d/qm2/key.sto,QM2\r\nPASSED,/c/a.sto,-\r\n",
                     {"|QM3"}},
        ListFileCase{"UndiscoveredQueueManagerDropped",
                     {"QM1"},
                     "PASSED,/x/key.sto,QM9\r\n",
                     1,
                     0,
                     "",
                     {"|QM1"}},
        ListFileCase{"LaterLineForAQueueManagerWins",
                     {"QM1"},
                     "PASSED,/a.sto,QM1\r\nSOME_FAILURES,/b.sto,QM1\r\n",
                     2,
                     0,
                     "SOME_FAILURES,/b.sto,QM1\r\n"},
        ListFileCase{"DuplicateClientDroppedWithMessageBox",
                     {},
                     "PASSED,/a.sto,-\r\nUNKNOWN,/a.sto,-\r\nUNKNOWN,/A.sto,-\r\n",
                     3,
                     1,
                     "PASSED,/a.sto,-\r\nUNKNOWN,/A.sto,-\r\n"},
        ListFileCase{"LfEndsAndLastLineWithoutEnd",
                     {},
                     "PASSED,/a.sto,-\nEMPTY_FILE,/b.sto,-",
                     2,
                     0,
                     "PASSED,/a.sto,-\r\nEMPTY_FILE,/b.sto,-\r\n"},
        // Read as it is, but a path with a CR in it is not written back.
        ListFileCase{"CrOnlyDroppedBeforeLf",
                     {},
                     "PASSED,/a\rb.sto,-\r\nPASSED,/c.sto,-\r\n",
                     2,
                     0,
                     "PASSED,/c.sto,-\r\n",
                     {"/a\rb.sto|-"}},
        ListFileCase{"OnlyLeadingSpacesRemoved",
                     {},
                     "   PASSED,/a.sto,-\r\n\tPASSED,/b.sto,-\r\n",
                     2,
                     0,
                     "PASSED,/a.sto,-\r\nUNKNOWN,/b.sto,-\r\n"},
        ListFileCase{"EightBitBytesKept",
                     {},
                     "KVXMOVEC_SCH_USAG\xa3,/st\xf6re \xff.sto,-\r\n",
                     1,
                     0,
                     "KVXMOVEC_SCH_USAG\xa3,/st\xf6re \xff.sto,-\r\n"},
        ListFileCase{
            "EmptyFieldSkipped", {"QM1"}, "PASSED,,QM1\r\n", 1, 0, "PASSED,QM1,-\r\n", {"|QM1"}},
        ListFileCase{
            "CommaInClientPathMakesAQueueManagerLine", {}, "PASSED,/my,dir/a.sto,-\r\n", 1, 0, ""},
        ListFileCase{
            "FurtherFieldsIgnored", {}, "PASSED,/a.sto,-,extra\r\n", 1, 0, "PASSED,/a.sto,-\r\n"},
        ListFileCase{"EmptyLineIsAClientWithoutFile", {}, "\r\n", 1, 0, "UNKNOWN,-,-\r\n"},
        ListFileCase{"EmptyFile", {}, "", 0, 0, ""}),
    [](const testing::TestParamInfo<ListFileCase>& testCase) {
        // gtest builds each test name from the case name, so names must be unique and made only of
        // letters, digits and underscores.
        return std::string(testCase.param.name);
    });

// ---- What the list file cannot record -----------------------------------------------------

TEST_F(StoreListTest, EntriesTheListFileCannotRecordAreLeftOutAndTheRestIsWritten) {
    // QM1 gets its store path from a line, so it has a complete line to write.
    Discover("QM1");
    ASSERT_FALSE(list.AddStoreFile(Line("PASSED,/q/qm1.sto,QM1"), false));
    // Entries that got into the list without being asked about (a page, or a name from the
    // registry): written as they are, each would read back as something else.
    const QString cannot[] = {"/home/u/a,QM1,b.sto", "/a\nMIGRATED,/x.sto,QM1",
                              QString::fromUtf16(u"/c/\u20ac.sto")};
    // Written as they are, the comma would split the path into fields, and the line break would
    // start a second line claiming QM1 as MIGRATED. The euro sign is beyond U+00FF, which the list
    // file cannot hold.
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    // AddStoreFile does not refuse these paths, unlike AddClientStoreFile, so they reach the list.
    for (const QString& path : cannot)
        ASSERT_TRUE(list.AddStoreFile(Client(path), true));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/b.sto"), true));
    log.entries.clear();

    // The write still succeeds; each unrecordable entry is only logged with "-" as its queue
    // manager field.
    EXPECT_TRUE(list.WriteStoreList());
    const QByteArray written =
        "PASSED,/q/qm1.sto,QM1\r\nUNKNOWN,/c/a.sto,-\r\nUNKNOWN,/c/b.sto,-\r\n";
    EXPECT_EQ(ReadFileBytes(list.ListFile()), written);
    std::vector<std::string> expectedLog{LogEntry(LogMessageId::WritingStoreList, list.ListFile())};
    for (const QString& path : cannot)
        expectedLog.push_back(LogEntry(LogMessageId::StoreFileLeftOutOfList, path, "-"));
    expectedLog.push_back(LogEntry(LogMessageId::StoreListWrittenTotal, "3"));
    EXPECT_EQ(log.entries, expectedLog);
    // That is 6 entries: QM1, /c/a.sto, the three paths, and /c/b.sto.
    EXPECT_EQ(list.GetStoreList().size(), 6u) << "the list in memory is unchanged";

    // Read back by the next run, QM1 keeps its own line and nothing else claims it.
    RecordingLog nextLog;
    // A second list on the same file, with its own log, stands in for the next run.
    CStoreList next(nextLog, ui, context);
    next.SetListFile(list.ListFile());
    auto qm1 =
        std::make_unique<CStoreEntry>(context, CStoreEntry::QueueManager{"QM1", "/srv/Qmgrs/QM1"});
    // As in Discover, QM1 exists before the file is read, so its line merges into it.
    qm1->storePath.clear();
    ASSERT_TRUE(next.AddStoreFile(std::move(qm1), true));
    next.ReadStoreList();
    QStringList lines;
    for (const auto& entry : next.GetStoreList())
        lines << entry->ListLine();
    EXPECT_EQ(lines,
              (QStringList{"PASSED,/q/qm1.sto,QM1", "UNKNOWN,/c/a.sto,-", "UNKNOWN,/c/b.sto,-"}));
}

TEST_F(StoreListTest, StorePathTheListFileCannotRecordIsNotAcceptedFromTheUser) {
    struct Case {
        QString path;
        const char* reason;
    };
    // Each path is paired with the exact reason text that the log and the file error box must
    // carry.
    const Case refused[] = {
        {"/home/u/a,QM1,b.sto", "it contains a comma"},
        {"/a\nMIGRATED,/x.sto,QM1", "it contains a line break"},
        {"/a\r.sto", "it contains a line break"},
        {QString::fromUtf16(u"/a\u0000.sto", 7), "it contains a NUL character"},
        {QString::fromUtf16(u"/\u20ac.sto"),
         "it contains a character beyond U+00FF, which the list file cannot hold"},
        {"", "it is empty"},
    };
    // The log and the boxes are cleared for each case, so every refusal must produce exactly one
    // log entry and one file error box.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.reason);
        log.entries.clear();
        ui.boxes.clear();
        EXPECT_FALSE(list.AddClientStoreFile(c.path));
        EXPECT_THAT(log.entries, ElementsAre(RecordingLog::Format(
                                     LogMessageId::StoreFileNotAccepted, {c.path, c.reason})));
        EXPECT_THAT(FileErrors(),
                    ElementsAre(FileError(UiStringId::StoreNotAcceptedCaption,
                                          UiStringId::StoreNotAcceptedText, c.path, c.reason)));
        // A refused path never reaches the list.
        EXPECT_TRUE(list.GetStoreList().empty());
    }

    ui.boxes.clear();
    // Characters up to U+00FF, such as ö and ÿ, can be recorded.
    EXPECT_TRUE(list.CanRecordStoreFile(QString::fromUtf16(u"/st\u00f6re \u00ff.sto")));
    EXPECT_TRUE(list.AddClientStoreFile("/c/a.sto"));
    // A recordable path that is already present gets the duplicate box, not a file error.
    EXPECT_FALSE(list.AddClientStoreFile("/c/a.sto")) << "a duplicate is still refused";
    EXPECT_EQ(DuplicateBoxes(), 1);
    EXPECT_THAT(FileErrors(), ElementsAre());
    EXPECT_EQ(Lines(), QStringList{"UNKNOWN,/c/a.sto,-"});
}

// ---- Only a regular file is read or written ----------------------------------------------

TEST_F(StoreListTest, ListFileThatIsNoRegularFileIsNeitherReadNorWritten) {
    // Every case must leave this file's bytes untouched, which shows that a link is not followed.
    const QString target = dir.filePath("elsewhere.lst");
    const QByteArray targetBytes = "PASSED,/c/other.sto,-\r\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // Encoded for the POSIX call that makes the FIFO.
    const QByteArray path = QFile::encodeName(list.ListFile());
    // A link, even one pointing at nothing, is reported as a symbolic link; a FIFO or a directory
    // is reported as not a regular file.
    const Case cases[] = {
        {"link to a list file", [&] { ASSERT_TRUE(QFile::link(target, list.ListFile())); },
         "it is a symbolic link"},
        {"link to nothing",
         [&] { ASSERT_TRUE(QFile::link(dir.filePath("absent"), list.ListFile())); },
         "it is a symbolic link"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); },
         "it is not a regular file"},
        {"directory", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir("KVXPREPW.lst")); },
         "it is not a regular file"},
    };
    // Gives WriteStoreList a line to write.
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored at the start of each case.
        ASSERT_TRUE(WriteFileBytes(target, targetBytes));
        // An ASSERT inside a lambda ends only the lambda on failure.
        c.make();
        log.entries.clear();
        ui.boxes.clear();

        list.ReadStoreList(); // a FIFO without writer would block an open that waits
        EXPECT_EQ(log.entries.back(), LogEntry(LogMessageId::StoreListReadTotal, "0"));
        // Reading nothing leaves the one client in place.
        EXPECT_EQ(list.GetStoreList().size(), 1u);

        log.entries.clear();
        // The failed write logs its reason and a total of 0, and shows one "list not saved" box.
        EXPECT_FALSE(list.WriteStoreList());
        EXPECT_THAT(
            log.entries,
            ElementsAre(LogEntry(LogMessageId::WritingStoreList, list.ListFile()),
                        LogEntry(LogMessageId::StoreListNotWritten, list.ListFile(), c.reason),
                        LogEntry(LogMessageId::StoreListWrittenTotal, "0")));
        EXPECT_THAT(FileErrors(), ElementsAre(FileError(UiStringId::ListNotSavedCaption,
                                                        UiStringId::ListNotSavedText,
                                                        list.ListFile(), c.reason)));
        EXPECT_EQ(ReadFileBytes(target), targetBytes);
        // Writing must not create the target of the dangling link.
        EXPECT_FALSE(QFile::exists(dir.filePath("absent")));
        // The pattern matches any temporary file named after the list file.
        EXPECT_EQ(
            QDir(dir.path()).entryList({"*.lst.*"}, QDir::AllEntries | QDir::System | QDir::Hidden),
            QStringList())
            << "no temporary file is left behind";
        // Removes a link or a FIFO; rmdir removes the directory. Each call fails quietly for the
        // other kinds, so the next case starts without a list file.
        QFile::remove(list.ListFile());
        QDir(dir.path()).rmdir("KVXPREPW.lst");
    }
}

TEST_F(StoreListTest, ListFileInADirectoryReachedThroughALinkIsNotWritten) {
    // The data directory's last component swapped for a link to another directory: neither the
    // list file nor a temporary file is made there.
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    // "data" is a link to "elsewhere", so the list file path passes through the link.
    ASSERT_TRUE(QFile::link(elsewhere, dir.filePath("data")));
    list.SetListFile(CStoreList::MakeListFilePath(dir.filePath("data") + '/'));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    log.entries.clear();

    EXPECT_FALSE(list.WriteStoreList());
    // The reason logged is the system's ELOOP text.
    EXPECT_THAT(log.entries,
                ElementsAre(LogEntry(LogMessageId::WritingStoreList, list.ListFile()),
                            LogEntry(LogMessageId::StoreListNotWritten, list.ListFile(),
                                     QString::fromLocal8Bit(std::strerror(ELOOP))),
                            LogEntry(LogMessageId::StoreListWrittenTotal, "0")));
    // Neither the list file nor a temporary file appears in the directory the link points to.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                        QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(StoreListTest, NewListFileIsAtMost0644AndAnExistingOneKeepsItsMode) {
    struct Case {
        const char* name;
        mode_t umask;
        int existingMode; // -1: no list file yet
        mode_t expected;
    };
    // A new file gets 0644 with the umask applied: 077 gives 0600, while 002 leaves 0644, which
    // has no write bit for others anyway. An existing file keeps its mode, so 0664 survives a
    // umask of 022.
    const Case cases[] = {
        {"new, umask 0", 0, -1, 0644},      {"new, umask 002", 002, -1, 0644},
        {"new, umask 077", 077, -1, 0600},  {"existing 0600", 0, 0600, 0600},
        {"existing 0664", 022, 0664, 0664},
    };
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    const QByteArray path = QFile::encodeName(list.ListFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, or from a fresh file with the case's mode.
        QFile::remove(list.ListFile());
        if (c.existingMode >= 0) {
            ASSERT_TRUE(WriteFileBytes(list.ListFile(), "PASSED,/c/old.sto,-\r\n"));
            ASSERT_EQ(::chmod(path.constData(), static_cast<mode_t>(c.existingMode)), 0);
        }
        // The umask is changed only around the write and then restored, so later cases and tests
        // keep their own mask.
        const mode_t previous = ::umask(c.umask);
        const bool written = list.WriteStoreList();
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(ReadFileBytes(list.ListFile()), "UNKNOWN,/c/a.sto,-\r\n");
        struct stat status {};
        ASSERT_EQ(::stat(path.constData(), &status), 0);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
        EXPECT_EQ(status.st_mode & 07777, c.expected);
    }
}

// Runs `write` in a child process that may not create files in the data directory: as nobody
// when the tests run as root (whom permissions do not stop), else in the read-only directory as
// it is. The child's exit status says whether the write succeeded.
bool WriteWithoutDirectoryWrite(const std::function<bool()>& write) {
    // The child gets a copy of the whole process, including the list, so whatever the write
    // changes in memory stays in the child.
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: groups and gid are dropped first, because after setresuid the process
        // can no longer change them. A failed drop exits with 2, so the write is never attempted.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
             ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(2);
        ::_exit(write() ? 0 : 1);
    }
    // The result is true only when the fork worked, the wait returned this child, and the child
    // exited normally with 0. A failed fork, or death by a signal, counts as failure. _exit in the
    // child skips exit handlers and gtest teardown.
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(StoreListTest, ReadOnlyDirectoryWithWritableListFileIsWrittenInPlace) {
    // The data directory may not be written to, the list file may: nothing can be created
    // beside it, so the file is written where it is rather than not at all.
    const QString data = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data));
    list.SetListFile(CStoreList::MakeListFilePath(data + '/'));
    const QByteArray path = QFile::encodeName(list.ListFile());
    // The old content is longer than the new content, so an in-place write must also cut the file
    // short.
    ASSERT_TRUE(WriteFileBytes(list.ListFile(),
                               "SOME_FAILURES,/c/a-long-old-path-that-is-cut-off.sto,-\r\n"
                               "PASSED,/c/second.sto,-\r\n"));
    // The file is writable by anyone, the data directory is read-only, and its parent is 0755 so
    // the child can reach the file after dropping privileges.
    ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0555), 0);
    // The inode is recorded to show later that the file was written in place rather than replaced.
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);

    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    EXPECT_TRUE(WriteWithoutDirectoryWrite([this] { return list.WriteStoreList(); }));
    EXPECT_EQ(ReadFileBytes(list.ListFile()), "UNKNOWN,/c/a.sto,-\r\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{"KVXPREPW.lst"});

    // A write that fails part way there is undone: the file reads as before.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(list.AddStoreFile(Client(QString("/c/store%1.sto").arg(i)), true));
    EXPECT_FALSE(WriteWithoutDirectoryWrite([this] {
        // The limit applies only in the child. Ignoring SIGXFSZ makes the oversized write fail
        // with an error instead of killing the child.
        rlimit limited{1024, 1024};
        std::signal(SIGXFSZ, SIG_IGN);
        return ::setrlimit(RLIMIT_FSIZE, &limited) == 0 && list.WriteStoreList();
    }));
    EXPECT_EQ(ReadFileBytes(list.ListFile()), "UNKNOWN,/c/a.sto,-\r\n");

    // Without a list file there is nothing to write in place; the user is told. (The test may
    // itself run as an ordinary user: it opens the directory to remove the file.)
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);
    ASSERT_TRUE(QFile::remove(list.ListFile()));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0555), 0);
    // With no file to write in place and no way to create one, the write fails and no file
    // appears.
    EXPECT_FALSE(WriteWithoutDirectoryWrite([this] { return list.WriteStoreList(); }));
    EXPECT_FALSE(QFile::exists(list.ListFile()));
    ::chmod(QFile::encodeName(data).constData(), 0755);
}

// ---- Failed writes keep the last good list file -------------------------------------------

TEST_F(StoreListTest, DiskFullKeepsThePreviousListFile) {
    // The previous file must survive the failed write byte for byte.
    const QByteArray previous = "PASSED,/c/old.sto,-\r\n";
    ASSERT_TRUE(WriteFileBytes(list.ListFile(), previous));
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(list.AddStoreFile(Client(QString("/c/store%1.sto").arg(i)), true));
    }

    // A file size limit makes the write fail the way a full disk does.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The handler is kept so it can be restored after the write.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, so raising it back to the saved value needs no privilege.
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    log.entries.clear();
    const bool written = list.WriteStoreList();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFileBytes(list.ListFile()), previous);
    // The list file is the only file left, so the temporary file has been removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KVXPREPW.lst"});
    EXPECT_EQ(log.entries.back(), LogEntry(LogMessageId::StoreListWrittenTotal, "0"))
        << "none of the lines reached the list file";
    ASSERT_EQ(FileErrors().size(), 1u);
    // The system's error text varies, so only the prefix up to the path and the "|" before the
    // reason is matched.
    EXPECT_THAT(FileErrors()[0],
                testing::StartsWith(FileError(UiStringId::ListNotSavedCaption,
                                              UiStringId::ListNotSavedText, list.ListFile(), "")));
}

TEST_F(StoreListTest, ListFileThatCannotBeCreatedWritesNothingAndTellsTheUser) {
    // The parent directory does not exist, so neither the list file nor a file beside it can be
    // created.
    list.SetListFile(dir.filePath("missing/KVXPREPW.lst"));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    log.entries.clear();
    EXPECT_FALSE(list.WriteStoreList());
    EXPECT_FALSE(QFile::exists(list.ListFile()));
    EXPECT_EQ(log.entries.back(), LogEntry(LogMessageId::StoreListWrittenTotal, "0"));
    // The reason is the system's text for the missing directory.
    EXPECT_THAT(FileErrors(),
                ElementsAre(FileError(UiStringId::ListNotSavedCaption, UiStringId::ListNotSavedText,
                                      list.ListFile(), "No such file or directory")));
}

} // namespace
} // namespace kvx::engine
