// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/check_pass.h"

#include "kvx/certstore/store_writer.h"
#include "kvx/engine/checker_runner.h"
#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/user_interface.h"
#include "kvx/registry/registry.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/checker_access.h"
#include "kvx/testsupport/ci.h"
#include "kvx/testsupport/engine/files.h"
#include "kvx/testsupport/engine/recording_log.h"
#include "kvx/testsupport/engine/user_interfaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <locale.h>
#include <unistd.h>

namespace kvx::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using kvx::testsupport::LogEntry;
using kvx::testsupport::RecordingLog;
using kvx::testsupport::RecordingUserInterface;

// Each store file's block in the log opens with this entry, and one more precedes the list-writing
// entries, as the expected sequences below show.
const std::string kSeparator = LogEntry(LogMessageId::CheckSeparator);

// Builds a CStoreList over a temporary root, with the executable placed in root/module so that the
// checker is looked for there, and the list file under root; no checker is copied in, so runs in
// this fixture find none.
class CheckPassTest : public testing::Test {
protected:
    // The temporary directory is checked before root is taken from it, and the context is filled
    // in before the list is built from it.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir(root).mkpath("module");
        // The checker's command line uses this directory: a missing checker shows up as
        // root/module/kvxchain in the log.
        context.executablePath = root + "/module/kvxprepw";
        list = std::make_unique<CStoreList>(log, ui, context);
        list->SetListFile(CStoreList::MakeListFilePath(root + '/'));
    }

    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // the reference is taken before the move empties the pointer, and the entry itself stays where
    // it is since only its owner changes.
    CStoreEntry& AddClient(const QString& path) {
        auto entry = std::make_unique<CStoreEntry>(context, CStoreEntry::ClientStore{path});
        CStoreEntry& added = *entry;
        EXPECT_TRUE(list->AddStoreFile(std::move(entry), true));
        return added;
    }

    // A queue manager whose directory is root/qmgrs/<name>; a store path of "-" gives an entry
    // with no store file, which the pass neither runs nor logs, but still writes to the list.
    CStoreEntry& AddQmgr(const QString& name, const QString& storePath) {
        auto entry = std::make_unique<CStoreEntry>(
            context, CStoreEntry::QueueManager{name, root + "/qmgrs/" + name});
        entry->storePath = storePath;
        CStoreEntry& added = *entry;
        EXPECT_TRUE(list->AddStoreFile(std::move(entry), true));
        return added;
    }

    // The raw bytes are compared against lines of the form STATE,path,queue manager or '-', each
    // ending in CR LF.
    QByteArray ListFileBytes() const { return testsupport::ReadFileBytes(list->ListFile()); }

    QTemporaryDir tmp;
    QString root;
    RecordingLog log;
    // Records message boxes, so a test can check what the user would have been shown.
    RecordingUserInterface ui;
    StoreEntryContext context;
    // Owns the entries; the references that AddClient and AddQmgr return live only as long as this
    // list.
    std::unique_ptr<CStoreList> list;
};

// With no store file to check, the pass logs nothing at all, not even a separator, and does not
// create the list file.
TEST_F(CheckPassTest, ListWithoutStoreFilesRunsNothingAndWritesNoListFile) {
    AddQmgr("QM1", "-");
    AddQmgr("QM2", "-");
    // Adding entries may write to the log; clearing it leaves only what the pass itself writes.
    log.entries.clear();

    // The second argument selects a full pass: with true, ready entries are checked again; with
    // false, as in the retest below, they are skipped.
    RunCheckPass(*list, true, log);

    EXPECT_THAT(log.entries, ElementsAre());
    EXPECT_FALSE(QFile::exists(list->ListFile()));
}

// The callback receives a 1-based number and a total that count store files only, so the two queue
// managers with "-" are left out and the MIGRATED entry is counted: here it hears 1 of 2 and then
// 2 of 2.
TEST_F(CheckPassTest, ProgressHearsOfEveryStoreFileInOrderBeforeItIsTakenUp) {
    AddQmgr("QM1", "-");
    CStoreEntry& first = AddClient(root + "/a.sto");
    AddQmgr("QM2", "-");
    CStoreEntry& second = AddClient(root + "/b.sto");
    second.state = StoreState::MIGRATED; // final: logged, not run, but still counted
    std::vector<std::tuple<int, int, const CStoreEntry*, std::size_t>> heard;

    RunCheckPass(*list, true, log, [&](int number, int total, const CStoreEntry& entry) {
        // The log size at the moment of the call marks where that store's own entries begin.
        heard.emplace_back(number, total, &entry, log.entries.size());
    });

    ASSERT_EQ(heard.size(), 2u);
    // The fourth element is compared with itself, so only the number, the total and the entry are
    // checked here.
    EXPECT_EQ(heard[0], std::make_tuple(1, 2, &first, std::get<3>(heard[0])));
    EXPECT_EQ(heard[1], std::make_tuple(2, 2, &second, std::get<3>(heard[1])));
    // Told before the store's own log entries.
    EXPECT_LT(std::get<3>(heard[0]), std::get<3>(heard[1]));
    // The entry at the recorded index is the separator, which shows the callback ran before
    // anything was logged for that store.
    EXPECT_EQ(log.entries[std::get<3>(heard[1])], kSeparator);
}

TEST_F(CheckPassTest, CheckerMissingLeavesStateAndLogsTheFailure) {
    const QString path = root + "/client.sto";
    CStoreEntry& entry = AddClient(path);
    log.entries.clear();

    // A checker that fails to start is not a failure of the pass: the list file is still written,
    // and that outcome is what is returned.
    EXPECT_TRUE(RunCheckPass(*list, true, log));

    // The command line quotes the checker path and the store path with its .sto extension removed.
    const QString commandLine = '"' + root + "/module/kvxchain\" \"" + root + "/client\"";
    EXPECT_THAT(log.entries,
                ElementsAre(kSeparator, LogEntry(LogMessageId::TestingStoreFile, path),
                            LogEntry(LogMessageId::CheckerRunFailed, "3", "-1"),
                            LogEntry(LogMessageId::CheckerCommandLine, commandLine), kSeparator,
                            LogEntry(LogMessageId::WritingStoreList, list->ListFile()),
                            LogEntry(LogMessageId::StoreListWrittenTotal, "1")));
    // A run that never started leaves the state as it was, and kEntryChecked is not added.
    EXPECT_EQ(entry.state, StoreState::UNKNOWN);
    EXPECT_EQ(entry.flags, kEntryCreated);
    EXPECT_EQ(ListFileBytes(), "UNKNOWN," + path.toLatin1() + ",-\r\n");
}

// A symbolic link to a missing target stands in the place of the list file; the pass refuses to
// write through it, reports the reason in a single box, logs a total of 0 and returns false.
TEST_F(CheckPassTest, ListFileThatCannotBeWrittenIsReportedToTheCaller) {
    AddClient(root + "/client.sto");
    ASSERT_TRUE(QFile::link(root + "/elsewhere", list->ListFile()));

    EXPECT_FALSE(RunCheckPass(*list, true, log));

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, UiStringId::ListNotSavedCaption);
    EXPECT_EQ(ui.boxes[0].path, list->ListFile());
    EXPECT_EQ(ui.boxes[0].reason, "it is a symbolic link");
    EXPECT_EQ(log.entries.back(), LogEntry(LogMessageId::StoreListWrittenTotal, "0"));
    // The link's target is never created, so the writer did not follow the link.
    EXPECT_FALSE(QFile::exists(root + "/elsewhere"));
}

// Cancel while a checker runs: that checker is ended, no other starts, nothing more is logged
// and the list file keeps what it had.
TEST_F(CheckPassTest, AStopEndsTheRunningCheckerAndWritesNothing) {
    // The fake checker sleeps for the time given in KVX_FAKE_DELAY_MS, which it inherits from this
    // process's environment, so the first store's run is still going when the stop arrives after
    // 200 ms.
    std::filesystem::copy_file(KVX_FAKE_CHECKER_PATH, (root + "/module/kvxchain").toStdString());
    setenv("KVX_FAKE_DELAY_MS", "20000", 1);
    CStoreEntry& first = AddClient(root + "/first.sto");
    CStoreEntry& second = AddClient(root + "/second.sto");
    log.entries.clear();
    std::stop_source stop;
    // The jthread joins when it goes out of scope at the end of the test, after the pass has
    // returned.
    const std::jthread cancel([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });

    // A blocking wait (false) that observes the token; a stopped pass returns false.
    EXPECT_FALSE(RunCheckPass(*list, true, log, {}, {}, CheckerWait{false, stop.get_token()}));
    // Cleared so the delay does not leak into later tests; the EXPECT above does not abort, so
    // this line is always reached.
    unsetenv("KVX_FAKE_DELAY_MS");

    EXPECT_THAT(log.entries, ElementsAre(kSeparator, LogEntry(LogMessageId::TestingStoreFile,
                                                              root + "/first.sto")));
    EXPECT_EQ(first.state, StoreState::UNKNOWN);
    EXPECT_EQ(first.flags, kEntryCreated);
    // The second entry's command line is empty, which shows it never started.
    EXPECT_EQ(second.GetCommandLine(), "");
    EXPECT_FALSE(QFile::exists(list->ListFile()));
}

// Writes the certificates to a store file in the given order; the QFile closes when it goes out of
// scope.
void WriteStore(const QString& path, const std::vector<testsupport::IssuedCert>& certs) {
    certstore::StoreWriter writer;
    for (const auto& cert : certs)
        writer.addCertificate(cert.der);
    const certstore::Bytes bytes = writer.bytes();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// The real checker, installed where the registry's "FilePath" says, over real store files.
class CheckPassWithCheckerTest : public CheckPassTest {
protected:
    // The locale variables are saved before LC_ALL is set, because LC_ALL overrides LC_MESSAGES
    // and LANG for the child checker; setlocale makes this process agree with it.
    static void SetUpTestSuite() {
        // The checker prints its catalogue in the language of the locale; read it in English
        // and UTF-8.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            savedEnvironment.emplace_back(name,
                                          value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("LC_ALL", "C.UTF-8", 1);
        // Copied into a string because the pointer setlocale returns can be overwritten by the
        // next call.
        previousLocale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    // Each saved variable is restored, and one that was absent is removed again, so other suites
    // see the environment as it was.
    static void TearDownTestSuite() {
        for (const auto& [name, value] : savedEnvironment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::setlocale(LC_ALL, previousLocale.c_str());
    }

    // The real checker goes in root/install/bin before the base SetUp runs, so the validity of the
    // directory is asserted here as well; the base SetUp sets root to the same path again.
    void SetUp() override {
        KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir(root).mkpath("install/bin");
        std::filesystem::copy_file(KVX_CHECKER_PATH,
                                   (root + "/install/bin/kvxchain").toStdString());
        // A registry text whose FilePath value names root/install; the checker is then found under
        // its bin directory, as CommandLine below assumes.
        registry = registry::parseRegistry(
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\r\n"
            "\"FilePath\"=\"" +
            (root + "/install").toStdString() + "\"\r\n");
        CheckPassTest::SetUp();
        // The base SetUp built the list before the registry existed, so the context is completed
        // and the list is built again.
        context.registry = registry.get();
        list = std::make_unique<CStoreList>(log, ui, context);
        list->SetListFile(CStoreList::MakeListFilePath(root + '/'));

        // The self-signed CA and the server it signs form a chain that passes; the orphan's signer
        // is written to no store, so its chain fails with the signer missing.
        const auto ca = testsupport::CertificateBuilder{}.subject("CN=Pass Root CA").build();
        const auto server =
            testsupport::CertificateBuilder{}.subject("CN=Server").signedBy(ca).build();
        const auto orphanCa = testsupport::CertificateBuilder{}.subject("CN=Absent CA").build();
        const auto orphan =
            testsupport::CertificateBuilder{}.subject("CN=Orphan").signedBy(orphanCa).build();
        WriteStore(root + "/good.sto", {ca, server});
        WriteStore(root + "/good client.sto", {ca});
        WriteStore(root + "/broken.sto", {orphan});
        // Opening for writing creates a file of zero bytes; the temporary QFile closes at the end
        // of the statement.
        QFile(root + "/empty.sto").open(QIODevice::WriteOnly);
    }

    QString CommandLine(const QString& storeArgument) const {
        return '"' + root + "/install/bin/kvxchain\" \"" + storeArgument + '"';
    }

    std::unique_ptr<registry::Registry> registry;
    // Static, because the suite-level set-up and tear-down share them across all tests of the
    // suite.
    static inline std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
    static inline std::string previousLocale;
};

// The pass covers every outcome: a passing queue-manager store, a broken chain, a missing file
// with an upper-case extension, an empty file, a MIGRATED entry that is skipped, and a PASSED
// entry that is checked again because the pass is full.
TEST_F(CheckPassWithCheckerTest, ChecksEveryStoreLogsEachResultAndSavesTheStates) {
    CStoreEntry& qm1 = AddQmgr("QM1", root + "/good.sto");
    AddQmgr("QM2", "-");
    CStoreEntry& broken = AddClient(root + "/broken.sto");
    CStoreEntry& missing = AddClient(root + "/missing.STO");
    CStoreEntry& empty = AddClient(root + "/empty.sto");
    CStoreEntry& migrated = AddClient(root + "/migrated.sto");
    migrated.state = StoreState::MIGRATED;
    CStoreEntry& ready = AddClient(root + "/good client.sto");
    ready.state = StoreState::PASSED;
    ASSERT_TRUE(qm1.fCheckerInInstall);
    log.entries.clear();

    RunCheckPass(*list, true, log);

    EXPECT_EQ(qm1.state, StoreState::PASSED);
    EXPECT_EQ(broken.state, StoreState::SOME_FAILURES);
    // The .STO extension is stripped without regard to case, so the checker is asked for
    // root/missing and reports that it is not found.
    EXPECT_EQ(missing.state, StoreState::FILE_NOT_FOUND);
    EXPECT_EQ(empty.state, StoreState::EMPTY_FILE);
    EXPECT_EQ(migrated.state, StoreState::MIGRATED);
    EXPECT_EQ(migrated.GetCommandLine(), "");
    EXPECT_EQ(ready.state, StoreState::PASSED);
    // Every entry that was run gains kEntryChecked; the migrated entry is not in this list.
    for (const CStoreEntry* checked : {&qm1, &broken, &missing, &empty, &ready})
        EXPECT_EQ(checked->flags, kEntryCreated | kEntryChecked);

    EXPECT_THAT(broken.GetStdOutText().toStdString(),
                HasSubstr("The signer certificate 'Absent CA' is missing"));
    EXPECT_THAT(missing.GetStdOutText().toStdString(),
                HasSubstr("File '" + (root + "/missing").toStdString() + "' not found."));
    // Failures log the exit status: 7 for broken, which becomes SOME_FAILURES, that is 7 + 10; the
    // skipped entry logs the full-pass flag and its numeric state; QM2 with "-" logs nothing; the
    // total of 7 counts every entry.
    EXPECT_THAT(
        log.entries,
        ElementsAre(kSeparator, LogEntry(LogMessageId::TestingStoreFile, qm1.storePath),
                    LogEntry(LogMessageId::QmgrStoreFileValid, "QM1", qm1.storePath), kSeparator,
                    LogEntry(LogMessageId::TestingStoreFile, broken.storePath),
                    LogEntry(LogMessageId::StoreFileNotValid, "7"),
                    LogEntry(LogMessageId::CheckerCommandLine, CommandLine(root + "/broken")),
                    LogEntry(LogMessageId::CheckerStandardOutput, broken.GetStdOutText()),
                    LogEntry(LogMessageId::CheckerStandardError, broken.GetStdErrText()),
                    kSeparator, LogEntry(LogMessageId::TestingStoreFile, missing.storePath),
                    LogEntry(LogMessageId::StoreFileNotValid, "3"),
                    LogEntry(LogMessageId::CheckerCommandLine, CommandLine(root + "/missing")),
                    LogEntry(LogMessageId::CheckerStandardOutput, missing.GetStdOutText()),
                    LogEntry(LogMessageId::CheckerStandardError, missing.GetStdErrText()),
                    kSeparator, LogEntry(LogMessageId::TestingStoreFile, empty.storePath),
                    LogEntry(LogMessageId::StoreFileNotValid, "4"),
                    LogEntry(LogMessageId::CheckerCommandLine, CommandLine(root + "/empty")),
                    LogEntry(LogMessageId::CheckerStandardOutput, empty.GetStdOutText()),
                    LogEntry(LogMessageId::CheckerStandardError, empty.GetStdErrText()), kSeparator,
                    LogEntry(LogMessageId::StoreFileNotChecked, "1", "84"), kSeparator,
                    LogEntry(LogMessageId::TestingStoreFile, ready.storePath),
                    LogEntry(LogMessageId::ClientStoreFileValid, ready.storePath), kSeparator,
                    LogEntry(LogMessageId::WritingStoreList, list->ListFile()),
                    LogEntry(LogMessageId::StoreListWrittenTotal, "7")));

    // Latin-1 bytes suffice as long as the temporary path is ASCII; the rows follow the order in
    // which entries were added.
    const QByteArray r = root.toLatin1();
    EXPECT_EQ(ListFileBytes(), "PASSED," + r +
                                   "/good.sto,QM1\r\n"
                                   "UNKNOWN,-,QM2\r\n"
                                   "SOME_FAILURES," +
                                   r +
                                   "/broken.sto,-\r\n"
                                   "FILE_NOT_FOUND," +
                                   r +
                                   "/missing.STO,-\r\n"
                                   "EMPTY_FILE," +
                                   r +
                                   "/empty.sto,-\r\n"
                                   "MIGRATED," +
                                   r +
                                   "/migrated.sto,-\r\n"
                                   "PASSED," +
                                   r + "/good client.sto,-\r\n");
}

// A non-full pass runs only entries that are not ready: PASSED and the final SCHEDULED are logged
// as not checked, with their states 10 and 19, while the failed entry runs again.
TEST_F(CheckPassWithCheckerTest, RetestRunsOnlyEntriesThatAreNotReady) {
    CStoreEntry& good = AddClient(root + "/good.sto");
    CStoreEntry& broken = AddClient(root + "/broken.sto");
    CStoreEntry& scheduled = AddClient(root + "/scheduled.sto");
    scheduled.state = StoreState::SCHEDULED;
    RunCheckPass(*list, true, log);
    ASSERT_EQ(good.state, StoreState::PASSED);
    ASSERT_EQ(broken.state, StoreState::SOME_FAILURES);

    // The store is mended outside the wizard; Retest picks it up, leaves the ready one alone.
    std::filesystem::copy_file((root + "/good.sto").toStdString(),
                               (root + "/broken.sto").toStdString(),
                               std::filesystem::copy_options::overwrite_existing);
    // The command line is cleared so that, if it is still empty afterwards, the ready entry was
    // not run again.
    good.commandLine.clear();
    log.entries.clear();

    RunCheckPass(*list, false, log);

    EXPECT_EQ(broken.state, StoreState::PASSED);
    EXPECT_EQ(good.GetCommandLine(), "");
    EXPECT_EQ(scheduled.state, StoreState::SCHEDULED);
    EXPECT_THAT(log.entries,
                ElementsAre(kSeparator, LogEntry(LogMessageId::StoreFileNotChecked, "0", "10"),
                            kSeparator, LogEntry(LogMessageId::TestingStoreFile, broken.storePath),
                            LogEntry(LogMessageId::ClientStoreFileValid, broken.storePath),
                            kSeparator, LogEntry(LogMessageId::StoreFileNotChecked, "0", "19"),
                            kSeparator, LogEntry(LogMessageId::WritingStoreList, list->ListFile()),
                            LogEntry(LogMessageId::StoreListWrittenTotal, "3")));
}

// The checker writes its messages in the code set of the user's locale, which need not be UTF-8:
// a Japanese user on EUC-JP gets the Japanese catalogue in EUC-JP, and the wizard, which took
// that code set from the environment at start-up, must read it back as the same text.
TEST_F(CheckPassWithCheckerTest, JapaneseOutputInEucJpIsDecodedWithTheUsersCodeSet) {
    // Probes the locale first, because the checker can emit EUC-JP only if it is installed; the
    // macro decides how a missing locale is reported.
    const locale_t eucJp = ::newlocale(LC_ALL_MASK, "ja_JP.EUC-JP", static_cast<locale_t>(nullptr));
    if (eucJp == static_cast<locale_t>(nullptr))
        KVX_SKIP_OUTSIDE_CI("needs the locale ja_JP.EUC-JP (locale-gen ja_JP.EUC-JP)");
    ::freelocale(eucJp);

    // The user's environment for this test only: LANG alone names the locale.
    struct UserEnvironment {
        // With LC_ALL removed, LANG alone decides the locale; the destructor puts back the suite's
        // LC_ALL, and TearDownTestSuite later restores the saved LANG.
        UserEnvironment() {
            unsetenv("LC_ALL");
            setenv("LANG", "ja_JP.EUC-JP", 1);
        }
        ~UserEnvironment() {
            unsetenv("LANG");
            setenv("LC_ALL", "C.UTF-8", 1);
        }
    } user;
    // The code set is read from the environment, as it would be at start-up, and must come out as
    // EUC-JP or the rest of the test would prove nothing.
    context.checkerCodeSet = UserLocaleCodeSet();
    ASSERT_EQ(context.checkerCodeSet, "EUC-JP");
    // Rebuilt after the context changes, so the list and the entries added to it use the new code
    // set.
    list = std::make_unique<CStoreList>(log, ui, context);
    list->SetListFile(CStoreList::MakeListFilePath(root + '/'));
    CStoreEntry& broken = AddClient(root + "/broken.sto");
    log.entries.clear();

    RunCheckPass(*list, true, log);

    EXPECT_EQ(broken.state, StoreState::SOME_FAILURES);
    const QString out = broken.GetStdOutText();
    EXPECT_TRUE(out.contains(QStringLiteral("証明書チェーンの検査"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Absent CA"))) << out.toStdString();
    // No replacement characters means every EUC-JP byte sequence was decoded.
    EXPECT_FALSE(out.contains(QChar::ReplacementCharacter)) << out.toStdString();
    // The log carries the same decoded text as the entry.
    EXPECT_THAT(log.entries, testing::Contains(LogEntry(LogMessageId::CheckerStandardOutput, out)));
}

} // namespace
} // namespace kvx::engine
