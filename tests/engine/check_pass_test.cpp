// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/check_pass.h"

#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/user_interface.h"
#include "kvx/registry/registry.h"
#include "recording_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <unistd.h>

#ifdef KVX_HAVE_TESTSUPPORT
#include "kvx/storetool/store_writer.h"
#include "kvx/testsupport/cert_factory.h"
#endif

namespace kvx::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SilentUserInterface : public IUserInterface {
public:
    void ShowMessageBox(unsigned, unsigned, Icon) override {}
    void ShowFileError(unsigned captionId, unsigned, const QString& path,
                       const QString& reason) override {
        fileErrors.push_back({captionId, path, reason});
    }
    bool OpenDocument(const QString&) override { return false; }

    struct FileError {
        unsigned caption;
        QString path;
        QString reason;
    };
    std::vector<FileError> fileErrors;
};

std::string Entry(unsigned id, const QString& a = {}, const QString& b = {}) {
    QStringList inserts;
    if (!a.isNull())
        inserts << a;
    if (!b.isNull())
        inserts << b;
    return RecordingLog::Format(id, inserts);
}

const std::string kSeparator = "1111";

class CheckPassTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir(root).mkpath("module");
        context.executablePath = root + "/module/kvxprepw";
        list = std::make_unique<CStoreList>(log, ui, context);
        list->SetListFile(CStoreList::MakeListFilePath(root + '/'));
    }

    CStoreEntry& AddClient(const QString& path) {
        auto entry =
            std::make_unique<CStoreEntry>(context, path, QString(), CStoreEntry::kFromStore);
        CStoreEntry& added = *entry;
        EXPECT_TRUE(list->AddStoreFile(std::move(entry), true));
        return added;
    }

    CStoreEntry& AddQmgr(const QString& name, const QString& storePath) {
        auto entry = std::make_unique<CStoreEntry>(context, name, root + "/qmgrs/" + name,
                                                   CStoreEntry::kForQmgr);
        entry->storePath = storePath;
        CStoreEntry& added = *entry;
        EXPECT_TRUE(list->AddStoreFile(std::move(entry), true));
        return added;
    }

    QByteArray ListFileBytes() const {
        QFile file(list->ListFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir tmp;
    QString root;
    RecordingLog log;
    SilentUserInterface ui;
    StoreEntryContext context;
    std::unique_ptr<CStoreList> list;
};

TEST_F(CheckPassTest, ListWithoutStoreFilesRunsNothingAndWritesNoListFile) {
    AddQmgr("QM1", "-");
    AddQmgr("QM2", "-");
    log.entries.clear();

    RunCheckPass(*list, true, log);

    EXPECT_THAT(log.entries, ElementsAre());
    EXPECT_FALSE(QFile::exists(list->ListFile()));
}

TEST_F(CheckPassTest, CheckerMissingLeavesStateAndLogsTheFailure) {
    const QString path = root + "/client.sto";
    CStoreEntry& entry = AddClient(path);
    log.entries.clear();

    EXPECT_TRUE(RunCheckPass(*list, true, log));

    const QString commandLine = '"' + root + "/module/kvxchain\" \"" + root + "/client\"";
    EXPECT_THAT(log.entries, ElementsAre(kSeparator, Entry(1112, path), Entry(1119, "3", "-1"),
                                         Entry(1114, commandLine), kSeparator,
                                         Entry(1017, list->ListFile()), Entry(1018, "1")));
    EXPECT_EQ(entry.state, StoreState::UNKNOWN);
    EXPECT_EQ(entry.flags, kEntryCreated);
    EXPECT_EQ(ListFileBytes(), "UNKNOWN," + path.toLatin1() + ",-\r\n");
}

TEST_F(CheckPassTest, ListFileThatCannotBeWrittenIsReportedToTheCaller) {
    AddClient(root + "/client.sto");
    ASSERT_TRUE(QFile::link(root + "/elsewhere", list->ListFile()));

    EXPECT_FALSE(RunCheckPass(*list, true, log));

    ASSERT_EQ(ui.fileErrors.size(), 1u);
    EXPECT_EQ(ui.fileErrors[0].caption, 376u);
    EXPECT_EQ(ui.fileErrors[0].path, list->ListFile());
    EXPECT_EQ(ui.fileErrors[0].reason, "it is a symbolic link");
    EXPECT_EQ(log.entries.back(), Entry(1018, "0"));
    EXPECT_FALSE(QFile::exists(root + "/elsewhere"));
}

#if defined(KVX_CHECKER_PATH) && defined(KVX_HAVE_TESTSUPPORT)

void WriteStore(const QString& path, const std::vector<testsupport::IssuedCert>& certs) {
    storetool::StoreWriter writer;
    for (const auto& cert : certs)
        writer.addCertificate(cert.der);
    const storetool::Bytes bytes = writer.bytes();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// The checker serves only root and the members of its administrators' group.
bool MayRunChecker() {
    if (geteuid() == 0)
        return true;
    const group* admins = getgrnam("tesseladm");
    if (admins == nullptr)
        return false;
    if (getegid() == admins->gr_gid)
        return true;
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(
        std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), admins->gr_gid) != groups.end();
}

// The real checker, installed where the registry's "FilePath" says, over real store files.
class CheckPassWithCheckerTest : public CheckPassTest {
protected:
    static void SetUpTestSuite() {
        // The checker prints its catalogue in the language of the locale; read it in English
        // and UTF-8.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            savedEnvironment.emplace_back(name,
                                          value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("LC_ALL", "C.UTF-8", 1);
        previousLocale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    static void TearDownTestSuite() {
        for (const auto& [name, value] : savedEnvironment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::setlocale(LC_ALL, previousLocale.c_str());
    }

    void SetUp() override {
        if (!MayRunChecker())
            GTEST_SKIP() << "the checker refuses users that are not root or in group tesseladm";
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir(root).mkpath("install/bin");
        std::filesystem::copy_file(KVX_CHECKER_PATH,
                                   (root + "/install/bin/kvxchain").toStdString());
        registry = registry::parseRegistry(
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\r\n"
            "\"FilePath\"=\"" +
            (root + "/install").toStdString() + "\"\r\n");
        CheckPassTest::SetUp();
        context.registry = registry.get();
        list = std::make_unique<CStoreList>(log, ui, context);
        list->SetListFile(CStoreList::MakeListFilePath(root + '/'));

        const auto ca = testsupport::CertSpec{}.subject("CN=Pass Root CA").build();
        const auto server = testsupport::CertSpec{}.subject("CN=Server").signedBy(ca).build();
        const auto orphanCa = testsupport::CertSpec{}.subject("CN=Absent CA").build();
        const auto orphan = testsupport::CertSpec{}.subject("CN=Orphan").signedBy(orphanCa).build();
        WriteStore(root + "/good.sto", {ca, server});
        WriteStore(root + "/good client.sto", {ca});
        WriteStore(root + "/broken.sto", {orphan});
        QFile(root + "/empty.sto").open(QIODevice::WriteOnly);
    }

    QString CommandLine(const QString& storeArgument) const {
        return '"' + root + "/install/bin/kvxchain\" \"" + storeArgument + '"';
    }

    std::unique_ptr<registry::Registry> registry;
    static inline std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
    static inline std::string previousLocale;
};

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
    EXPECT_EQ(missing.state, StoreState::FILE_NOT_FOUND);
    EXPECT_EQ(empty.state, StoreState::EMPTY_FILE);
    EXPECT_EQ(migrated.state, StoreState::MIGRATED);
    EXPECT_EQ(migrated.GetCommandLine(), "");
    EXPECT_EQ(ready.state, StoreState::PASSED);
    for (const CStoreEntry* checked : {&qm1, &broken, &missing, &empty, &ready})
        EXPECT_EQ(checked->flags, kEntryCreated | kEntryChecked);

    EXPECT_THAT(broken.GetStdOutText().toStdString(),
                HasSubstr("The signer certificate 'Absent CA' is missing"));
    EXPECT_THAT(missing.GetStdOutText().toStdString(),
                HasSubstr("File '" + (root + "/missing").toStdString() + "' not found."));
    EXPECT_THAT(
        log.entries,
        ElementsAre(kSeparator, Entry(1112, qm1.storePath), Entry(1117, "QM1", qm1.storePath),
                    kSeparator, Entry(1112, broken.storePath), Entry(1113, "7"),
                    Entry(1114, CommandLine(root + "/broken")), Entry(1115, broken.GetStdOutText()),
                    Entry(1116, broken.GetStdErrText()), kSeparator, Entry(1112, missing.storePath),
                    Entry(1113, "3"), Entry(1114, CommandLine(root + "/missing")),
                    Entry(1115, missing.GetStdOutText()), Entry(1116, missing.GetStdErrText()),
                    kSeparator, Entry(1112, empty.storePath), Entry(1113, "4"),
                    Entry(1114, CommandLine(root + "/empty")), Entry(1115, empty.GetStdOutText()),
                    Entry(1116, empty.GetStdErrText()), kSeparator, Entry(1120, "1", "84"),
                    kSeparator, Entry(1112, ready.storePath), Entry(1118, ready.storePath),
                    kSeparator, Entry(1017, list->ListFile()), Entry(1018, "7")));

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
    good.commandLine.clear();
    log.entries.clear();

    RunCheckPass(*list, false, log);

    EXPECT_EQ(broken.state, StoreState::PASSED);
    EXPECT_EQ(good.GetCommandLine(), "");
    EXPECT_EQ(scheduled.state, StoreState::SCHEDULED);
    EXPECT_THAT(log.entries,
                ElementsAre(kSeparator, Entry(1120, "0", "10"), kSeparator,
                            Entry(1112, broken.storePath), Entry(1118, broken.storePath),
                            kSeparator, Entry(1120, "0", "19"), kSeparator,
                            Entry(1017, list->ListFile()), Entry(1018, "3")));
}

#endif

} // namespace
} // namespace kvx::engine
