// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/store_list.h"

#include "recording_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace kvx::engine {
namespace {

using testing::ElementsAre;

class RecordingUi final : public IUserInterface {
public:
    int duplicateBoxes = 0;
    void ShowMessageBox(unsigned captionId, unsigned textId, Icon icon) override {
        EXPECT_EQ(captionId, 370u);
        EXPECT_EQ(textId, 371u);
        EXPECT_EQ(icon, Icon::Error);
        ++duplicateBoxes;
    }
    bool OpenDocument(const QString&) override { return false; }
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class StoreListTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        list.SetListFile(CStoreList::MakeListFilePath(dir.path() + "/"));
    }

    // As discovery makes them: a queue manager entry without a store file yet.
    void Discover(const QString& name) {
        auto entry = std::make_unique<CStoreEntry>(context, name, "/srv/Qmgrs/" + name,
                                                   CStoreEntry::kForQmgr);
        entry->storePath.clear();
        ASSERT_TRUE(list.AddStoreFile(std::move(entry), true));
    }
    std::unique_ptr<CStoreEntry> Client(const QString& path) {
        return std::make_unique<CStoreEntry>(context, path, QString(), CStoreEntry::kFromStore);
    }
    std::unique_ptr<CStoreEntry> Line(const QString& line) {
        return std::make_unique<CStoreEntry>(context, line, QString(), CStoreEntry::kFromLine);
    }
    QStringList Lines() const {
        QStringList lines;
        for (const auto& entry : list.GetStoreList()) {
            lines << entry->ListLine();
        }
        return lines;
    }

    QTemporaryDir dir;
    RecordingLog log;
    RecordingUi ui;
    StoreEntryContext context;
    CStoreList list{log, ui, context};
};

TEST_F(StoreListTest, ListFileLivesInTheDataDirectory) {
    EXPECT_EQ(CStoreList::MakeListFilePath("/var/tessel/"), "/var/tessel/KVXPREPW.lst");
    EXPECT_EQ(CStoreList::MakeListFilePath("/var/tessel//"), "/var/tessel//KVXPREPW.lst");
}

TEST_F(StoreListTest, ClientsAreAppendedAtTheTailAndQueueManagersMerged) {
    Discover("QM1");
    Discover("QM2");
    log.entries.clear();

    EXPECT_TRUE(list.AddStoreFile(Client("/c/b.sto"), true));
    EXPECT_THAT(log.entries, ElementsAre("1013", "1014:FALSE", "1008:/c/b.sto|-", "1010:TRUE"));
    EXPECT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));

    // A line for QM2 updates QM2's entry: store path, state and flags; its proposal stays.
    log.entries.clear();
    auto update = Line("SOME_FAILURES,/q/qm2.sto,QM2");
    update->flags = kEntryCreated | kEntryChecked;
    EXPECT_FALSE(list.AddStoreFile(std::move(update), false));
    EXPECT_THAT(log.entries, ElementsAre("1013", "1014:FALSE", "1008:/q/qm2.sto|QM2", "1009:17|3",
                                         "1010:FALSE"));
    const CStoreEntry& qm2 = *list.GetStoreList()[1];
    EXPECT_EQ(qm2.storePath, "/q/qm2.sto");
    EXPECT_EQ(qm2.state, StoreState::SOME_FAILURES);
    EXPECT_EQ(qm2.flags, 3u);
    EXPECT_EQ(qm2.defaultStorePath, "/srv/Qmgrs/QM2/ssl/key.sto");

    // A new queue manager offered without addIfNew is accepted but not kept.
    EXPECT_TRUE(list.AddStoreFile(Line("PASSED,/q/qm9.sto,QM9"), false));
    EXPECT_EQ(Lines(), (QStringList{"UNKNOWN,,QM1", "SOME_FAILURES,/q/qm2.sto,QM2",
                                    "UNKNOWN,/c/b.sto,-", "UNKNOWN,/c/a.sto,-"}));
    EXPECT_EQ(ui.duplicateBoxes, 0);
}

TEST_F(StoreListTest, DuplicateStoreFileIsRefusedWithTheMessageBox) {
    Discover("QM1");
    ASSERT_FALSE(list.AddStoreFile(Line("PASSED,/s/key.sto,QM1"), false));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    log.entries.clear();

    // The path of a queue manager's store, offered as a client or for another queue manager.
    EXPECT_FALSE(list.AddStoreFile(Client("/s/key.sto"), true));
    EXPECT_THAT(log.entries, ElementsAre("1013", "1014:TRUE", "1008:/s/key.sto|-", "1010:FALSE"));
    EXPECT_FALSE(list.AddStoreFile(Line("UNKNOWN,/c/a.sto,QM1"), false));
    EXPECT_EQ(ui.duplicateBoxes, 2);
    EXPECT_EQ(Lines(), (QStringList{"PASSED,/s/key.sto,QM1", "UNKNOWN,/c/a.sto,-"}));

    // Letter case makes another file; "-" and the empty path are never duplicates.
    EXPECT_FALSE(list.IsDuplicateStoreFile("/C/a.sto"));
    ASSERT_TRUE(list.AddStoreFile(Client("-"), true));
    Discover("QM2");
    EXPECT_FALSE(list.IsDuplicateStoreFile("-"));
    EXPECT_FALSE(list.IsDuplicateStoreFile(""));
    EXPECT_EQ(ui.duplicateBoxes, 2);
}

TEST_F(StoreListTest, RemovedEntryIsHandedBackAndGoesToTheTailWhenAddedAgain) {
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/b.sto"), true));
    CStoreEntry* first = list.GetStoreList()[0].get();
    log.entries.clear();

    std::unique_ptr<CStoreEntry> removed = list.RemoveStoreFile(first);
    ASSERT_EQ(removed.get(), first);
    EXPECT_THAT(log.entries, ElementsAre("1011:/c/a.sto", "1012:TRUE"));

    log.entries.clear();
    EXPECT_EQ(list.RemoveStoreFile(first), nullptr);
    EXPECT_THAT(log.entries, ElementsAre("1011:/c/a.sto", "1012:FALSE"));

    ASSERT_TRUE(list.AddStoreFile(std::move(removed), true));
    EXPECT_EQ(Lines(), (QStringList{"UNKNOWN,/c/b.sto,-", "UNKNOWN,/c/a.sto,-"}));
}

TEST_F(StoreListTest, MissingListFileReadsNothing) {
    Discover("QM1");
    log.entries.clear();
    list.ReadStoreList();
    const std::string path = list.ListFile().toStdString();
    EXPECT_THAT(log.entries, ElementsAre("1015:" + path, "1016:0"));
    EXPECT_EQ(Lines(), QStringList{"UNKNOWN,,QM1"});
}

// ---- Reading and writing back: a table of list files --------------------------------------

struct ListFileCase {
    const char* name;
    std::vector<const char*> discovered;
    QByteArray file;
    int linesRead;
    int duplicateBoxes;
    QByteArray written;
};

void PrintTo(const ListFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ListFileTest : public StoreListTest, public testing::WithParamInterface<ListFileCase> {};

TEST_P(ListFileTest, ReadsAndWritesBack) {
    const ListFileCase& c = GetParam();
    for (const char* name : c.discovered) {
        Discover(name);
    }
    WriteFile(list.ListFile(), c.file);
    list.ReadStoreList();
    EXPECT_EQ(log.entries.back(), "1016:" + std::to_string(c.linesRead));
    EXPECT_EQ(ui.duplicateBoxes, c.duplicateBoxes);

    log.entries.clear();
    list.WriteStoreList();
    EXPECT_EQ(ReadAll(list.ListFile()), c.written);
    EXPECT_THAT(log.entries, ElementsAre("1017:" + list.ListFile().toStdString(),
                                         "1018:" + std::to_string(c.written.count('\n'))));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ListFileTest,
    testing::Values(
        ListFileCase{"ClientsInFileOrder",
                     {},
                     "SOME_FAILURES,/c/b.sto,-\r\nPASSED,/c/a.sto,-\r\n",
                     2,
                     0,
                     "SOME_FAILURES,/c/b.sto,-\r\nPASSED,/c/a.sto,-\r\n"},
        ListFileCase{"QueueManagerLinesUpdateDiscoveredOnes",
                     {"QM1", "QM2", "QM3"},
                     "PASSED,/d/qm2/key.sto,QM2\r\nUNKNOWN,-,QM1\r\nPASSED,/c/a.sto,-\r\n",
                     3,
                     0,
                     "UNKNOWN,-,QM1\r\nPASSED,/d/qm2/key.sto,QM2\r\nUNKNOWN,,QM3\r\n"
                     "PASSED,/c/a.sto,-\r\n"},
        ListFileCase{"UndiscoveredQueueManagerDropped",
                     {"QM1"},
                     "PASSED,/x/key.sto,QM9\r\n",
                     1,
                     0,
                     "UNKNOWN,,QM1\r\n"},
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
        ListFileCase{
            "CrOnlyDroppedBeforeLf", {}, "PASSED,/a\rb.sto,-\r\n", 1, 0, "PASSED,/a\rb.sto,-\r\n"},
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
        ListFileCase{"EmptyFieldSkipped",
                     {"QM1"},
                     "PASSED,,QM1\r\n",
                     1,
                     0,
                     "UNKNOWN,,QM1\r\nPASSED,QM1,-\r\n"},
        ListFileCase{
            "CommaInClientPathMakesAQueueManagerLine", {}, "PASSED,/my,dir/a.sto,-\r\n", 1, 0, ""},
        ListFileCase{
            "FurtherFieldsIgnored", {}, "PASSED,/a.sto,-,extra\r\n", 1, 0, "PASSED,/a.sto,-\r\n"},
        ListFileCase{"EmptyLineIsAClientWithoutFile", {}, "\r\n", 1, 0, "UNKNOWN,-,-\r\n"},
        ListFileCase{"EmptyFile", {}, "", 0, 0, ""}),
    [](const testing::TestParamInfo<ListFileCase>& info) { return std::string(info.param.name); });

// ---- Failed writes keep the last good list file -------------------------------------------

TEST_F(StoreListTest, LineBeyondEightBitsKeepsThePreviousListFile) {
    const QByteArray previous = "PASSED,/c/old.sto,-\r\n";
    WriteFile(list.ListFile(), previous);
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    ASSERT_TRUE(list.AddStoreFile(Client(QString::fromUtf16(u"/c/\u20ac.sto")), true));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/b.sto"), true));
    log.entries.clear();

    list.WriteStoreList();
    EXPECT_EQ(ReadAll(list.ListFile()), previous);
    EXPECT_THAT(log.entries, ElementsAre("1017:" + list.ListFile().toStdString(), "1018:1"));
    EXPECT_EQ(list.GetStoreList().size(), 3u) << "the list in memory is unchanged";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KVXPREPW.lst"})
        << "no temporary file is left behind";
}

TEST_F(StoreListTest, DiskFullKeepsThePreviousListFile) {
    const QByteArray previous = "PASSED,/c/old.sto,-\r\n";
    WriteFile(list.ListFile(), previous);
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(list.AddStoreFile(Client(QString("/c/store%1.sto").arg(i)), true));
    }

    // A file size limit makes the write fail the way a full disk does.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    log.entries.clear();
    list.WriteStoreList();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(ReadAll(list.ListFile()), previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KVXPREPW.lst"});
    EXPECT_EQ(log.entries.back(), "1018:0") << "none of the lines reached the list file";
}

TEST_F(StoreListTest, ListFileThatCannotBeCreatedWritesNothing) {
    list.SetListFile(dir.filePath("missing/KVXPREPW.lst"));
    ASSERT_TRUE(list.AddStoreFile(Client("/c/a.sto"), true));
    log.entries.clear();
    list.WriteStoreList();
    EXPECT_FALSE(QFile::exists(list.ListFile()));
    EXPECT_EQ(log.entries.back(), "1018:0");
}

} // namespace
} // namespace kvx::engine
