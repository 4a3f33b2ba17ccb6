// SPDX-License-Identifier: Apache-2.0
// kvxprepw --check on a temporary installation: two queue managers whose proposed stores exist
// (QM1's ready, QM2's missing a signer, as the stand-in checker beside the program answers), a
// client store, the data directory with its log and list file.
#include "kvx/batch/check_mode.h"
#include "kvx/testsupport/engine/files.h"

#include "kvx/certstore/store_writer.h"
#include "kvx/testsupport/cert_factory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>

#include <openssl/evp.h>

#include <sys/file.h>

namespace {

using kvx::testsupport::ReadFileBytes;
using kvx::testsupport::WriteFileBytes;

class CheckModeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* sub : {"bin", "tmp", "work", "clients", "Qmgrs/QM1/ssl", "Qmgrs/QM2/ssl"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QLatin1String(sub)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVXPREPW_PATH), Path("bin/kvxprepw")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVX_FAKE_CHECKER_PATH), Path("bin/kvxchain")));
        for (const char* program : {"bin/kvxprepw", "bin/kvxchain"})
            QFile::setPermissions(Path(program), QFile::permissions(QStringLiteral(KVXPREPW_PATH)));
        Store("Qmgrs/QM1/ssl/key", 0);
        Store("Qmgrs/QM2/ssl/key", 7);
        Store("clients/app", 0);
        WriteRegistry({"QM1", "QM2"});
    }

    /// The registry of an installation whose queue managers have these names, each in the
    /// directory "QM<n>" (n from 1).
    void WriteRegistry(const std::vector<QByteArray>& names) {
        // A registry export with CRLF lines; WorkPath is the data directory that holds the log,
        // the list file and the lock.
        QByteArray registry = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\r\n"
                              "\"WorkPath\"=\"" +
                              Path("work").toUtf8() + "\"\r\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QByteArray directory = "QM" + QByteArray::number(static_cast<int>(i) + 1);
            // Prefix is the temporary directory and Directory is QM<n>, the layout under which
            // Qm(n) finds each store.
            registry += "\r\n[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion\\"
                        "Configuration\\QueueManager\\" +
                        directory + "]\r\n\"Name\"=\"" + names[i] + "\"\r\n\"Prefix\"=\"" +
                        m_dir.path().toUtf8() + "\"\r\n\"Directory\"=\"" + directory + "\"\r\n";
        }
        ASSERT_TRUE(WriteFileBytes(Path("registry.reg"), registry));
    }

    // Every file a test touches lies under the temporary directory, which is removed with the
    // fixture.
    QString Path(const char* relative) const { return m_dir.filePath(QLatin1String(relative)); }
    /// A store for the stand-in checker, "<base>.sto", and the status it answers with.
    void Store(const char* base, int exitStatus) {
        const QString path = Path(base);
        ASSERT_TRUE(WriteFileBytes(path + ".sto", "store"));
        ASSERT_TRUE(WriteFileBytes(path + ".exit", QByteArray::number(exitStatus)));
        // The .out text is what the checker prints, and the report returns it as checkerOutput
        // without the final line feed.
        ASSERT_TRUE(WriteFileBytes(path + ".out", "checked " + path.toUtf8() + "\n"));
    }

    /// Runs kvxprepw with the arguments and no display; returns its exit status (-1 if it did
    /// not end normally).
    int Run(const QStringList& arguments, const char* locale = "en_US.UTF-8") {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing every display setting leaves the process no screen to open a window on.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(variable));
        // KVX_REGISTRY points the program at the file WriteRegistry writes, TMPDIR keeps its
        // temporary files under tmp, and LC_ALL picks the language of the report.
        environment.insert(QStringLiteral("KVX_REGISTRY"), Path("registry.reg"));
        environment.insert(QStringLiteral("TMPDIR"), Path("tmp"));
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        environment.insert(QStringLiteral("KVX_FAKE_EXIT"), QStringLiteral("per-store"));
        process.setProcessEnvironment(environment);
        process.start(Path("bin/kvxprepw"), arguments);
        // A run longer than 30 seconds returns -1 and leaves out and err as the previous run set
        // them.
        if (!process.waitForFinished(30000))
            return -1;
        // Both streams are kept in members so the test can inspect them after the call.
        out = process.readAllStandardOutput();
        err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QByteArray ListFile() const { return ReadFileBytes(Path("work/KVXPREPW.lst")); }
    /// The log's message texts of the last run.
    QStringList LastRunLog() const {
        QStringList texts = kvx::testsupport::LogTexts(ReadFileBytes(Path("work/kvxprepw.txt")));
        // Runs are separated by an empty text, so the entries after the last one belong to the
        // last run; with no separator, lastIndexOf gives -1 and the whole log is kept.
        return texts.mid(texts.lastIndexOf(QString()) + 1);
    }
    QString Qm(int n) const {
        // The %1 in the Latin-1 bytes is replaced by n, so Qm(2) is <tmp>/Qmgrs/QM2/ssl/key.sto,
        // that queue manager's proposed store.
        return Path("Qmgrs/QM%1/ssl/key.sto").toLatin1().replace("%1", QByteArray::number(n));
    }

    QTemporaryDir m_dir;
    // Standard output and standard error of the most recent Run.
    QByteArray out;
    QByteArray err;
};

TEST_F(CheckModeTest, CommandLineErrorsHelpAndVersion) {
    const struct {
        QStringList arguments;
        int status;
        QByteArray said;
    } cases[] = {
        {{"--help"}, 0, "Usage: kvxprepw"},
        {{"--version"}, 0, "kvxprepw 1."},
        {{"--check", "--frobnicate"}, 3, "Unknown option 'frobnicate'."},
        {{"-check"}, 3, "Unknown option '-check'"},
        {{"--json"}, 3, "--json is used with --check."},
        {{"--dry-run"}, 3, "--dry-run is used with --check."},
        {{"--check", "--store", "QM1"}, 3, "--store needs QM=PATH, not 'QM1'."},
        {{"--check", "--not-used"}, 3, "Missing value after '--not-used'."},
        {{"--check", "stray"}, 3, "Unexpected argument 'stray'."},
        // --check anywhere is the mode without a window, and the window's options are refused.
        {{"-platform", "offscreen", "--check"},
         3,
         "'-platform' is an option of the wizard's window; it cannot be used with --check."},
        {{"--check", "--style=fusion"}, 3, "'--style' is an option of the wizard's window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(Run(c.arguments), c.status);
        // The expected text must appear on stdout for status 0 and on stderr for any other status.
        EXPECT_TRUE((c.status == 0 ? out : err).contains(c.said)) << (out + err).toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("work/kvxprepw.txt"))); // nothing ran
}

TEST_F(CheckModeTest, QueueManagersWithoutAStoreStopTheCheckWithStatus2) {
    // Without --use-proposed or --store, neither queue manager has a store chosen, so the run ends
    // before the check with status 2 and nothing on stdout.
    EXPECT_EQ(Run({"--check"}), 2);
    EXPECT_TRUE(err.contains("no store file for the queue manager(s) QM1, QM2; nothing was "
                             "checked."))
        << err.toStdString();
    EXPECT_TRUE(out.isEmpty());
    const QStringList log = LastRunLog();
    EXPECT_FALSE(log.contains(QStringLiteral("**** Active page set to CPageCheck")));

    // With one chosen, the other is still missing; the choice is recorded.
    EXPECT_EQ(Run({"--check", "--store", "QM1=" + Qm(1), "--json"}), 2);
    // The JSON report is still written, even though nothing was checked.
    const QJsonObject report = QJsonDocument::fromJson(out).object();
    EXPECT_FALSE(report.value("checked").toBool());
    EXPECT_EQ(report.value("queueManagersWithoutStore").toArray(), QJsonArray{"QM2"});
    // QM1 is listed with its path and the UNKNOWN state, since no check gave it one.
    EXPECT_TRUE(ListFile().contains("UNKNOWN," + Qm(1).toLatin1() + ",QM1\r\n"));
}

TEST_F(CheckModeTest, ChoicesTakeTheWizardsWalkAndTheReportLinesUp) {
    const QString client = Path("clients/app.sto");
    // The status is 1 because QM2's checker answers 7, which the report shows as an incomplete
    // chain.
    EXPECT_EQ(Run({"--check", "--use-proposed", "--add-client", client}), 1);
    // The status column is 21 wide, "Ready for migration" being 19 characters plus two spaces. The
    // store column is as wide as Qm(1), the longest path, so "Certificate store" (17) and the
    // shorter client path are padded to it.
    EXPECT_EQ(out, "Status               Certificate store" + QByteArray(Qm(1).size() - 17, ' ') +
                       "  Used By\n" + "Ready for migration  " + Qm(1).toLatin1() + "  QM1\n" +
                       "Chain incomplete     " + Qm(2).toLatin1() + "  QM2\n" +
                       "Ready for migration  " + client.toLatin1() +
                       QByteArray(Qm(1).size() - client.size(), ' ') + "  Tessel Client\n")
        << out.toStdString();
    // The list file has CRLF lines of state, store path and queue manager, with "-" in the last
    // field for a client.
    EXPECT_EQ(ListFile(), "PASSED," + Qm(1).toLatin1() + ",QM1\r\nSOME_FAILURES," +
                              Qm(2).toLatin1() + ",QM2\r\nPASSED," + client.toLatin1() + ",-\r\n");
    // The log is the wizard's for the same choices: each page, each Next's write, the check.
    QStringList pages;
    for (const QString& text : LastRunLog()) {
        // Keeping the first six words drops the varying paths and the rest of each line, so every
        // Next's write compares as the same text.
        if (text.startsWith(QStringLiteral("**** ")) ||
            text.startsWith(QStringLiteral("Writing")) ||
            text.startsWith(QStringLiteral("* Total")))
            pages.push_back(text.section(u' ', 0, 5));
    }
    EXPECT_EQ(
        pages,
        (QStringList{"**** Active page set to CPageWelcome", "**** Active page set to CPageIntro",
                     "**** Active page set to CPageQmgrSelect", "Writing list of store files to",
                     "**** Active page set to CPageClientSelect", "Writing list of store files to",
                     "**** Active page set to CPageCheck", "* Total 3 entries, of which",
                     "Writing list of store files to"}))
        << pages.join(u'\n').toStdString();

    // Marked as not using SSL, QM2 is not checked: everything is ready, and the wizard would
    // have reached its completion page.
    EXPECT_EQ(Run({"--check", "--not-used", "QM2", "--remove-client", client}), 0);
    // QM2 keeps its former state but loses its path, and the removed client is gone.
    EXPECT_EQ(ListFile(), "PASSED," + Qm(1).toLatin1() + ",QM1\r\nSOME_FAILURES,-,QM2\r\n");
    EXPECT_EQ(LastRunLog().last(), QStringLiteral("**** Active page set to CPageComplete"));

    // In German.
    EXPECT_EQ(Run({"--check"}, "de_DE.UTF-8"), 0);
    // "Bereit zur Migration" is 20 characters, so the German status column is 22 wide and the
    // header is padded to match.
    EXPECT_TRUE(out.startsWith("Status                Zertifikatsspeicher")) << out.toStdString();
    EXPECT_TRUE(out.contains("Bereit zur Migration  " + Qm(1).toUtf8()));
}

TEST_F(CheckModeTest, JsonReportHasItsDocumentedShape) {
    EXPECT_EQ(Run({"--check", "--use-proposed", "--json"}), 1);
    QJsonParseError error{};
    const QJsonObject report = QJsonDocument::fromJson(out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    EXPECT_EQ(report.value("format").toString(), QStringLiteral("kvxprepw-check/1"));
    EXPECT_TRUE(report.value("host").isString());
    EXPECT_EQ(report.value("listFile").toString(), Path("work/KVXPREPW.lst"));
    EXPECT_TRUE(report.value("checked").toBool());
    EXPECT_FALSE(report.value("ready").toBool());
    // When no dry run was asked for, dryRun is present and false, and listFileWouldChange is
    // present but null.
    ASSERT_TRUE(report.contains("dryRun"));
    EXPECT_FALSE(report.value("dryRun").toBool());
    EXPECT_TRUE(report.contains("listFileWouldChange"));
    EXPECT_TRUE(report.value("listFileWouldChange").isNull());
    const QJsonArray stores = report.value("stores").toArray();
    ASSERT_EQ(stores.size(), 2);
    const QJsonObject qm2 = stores.at(1).toObject();
    // QJsonObject keeps its keys sorted, so this compares the exact set of fields of an entry.
    EXPECT_EQ(qm2.keys(),
              (QStringList{"checkerExitStatus", "checkerOutput", "path", "queueManager", "ready",
                           "recorded", "state", "stateNumber", "status", "usesSsl", "verify"}));
    EXPECT_TRUE(qm2.value("recorded").toBool());
    EXPECT_TRUE(qm2.value("verify").isNull()); // not asked for
    EXPECT_EQ(qm2.value("status").toString(), QStringLiteral("Chain incomplete"));
    EXPECT_EQ(qm2.value("queueManager").toString(), QStringLiteral("QM2"));
    EXPECT_EQ(qm2.value("path").toString(), Qm(2));
    EXPECT_EQ(qm2.value("state").toString(), QStringLiteral("SOME_FAILURES"));
    EXPECT_EQ(qm2.value("stateNumber").toInt(), 17);
    EXPECT_FALSE(qm2.value("ready").toBool());
    // The checker's own exit status and output are carried through unchanged, the output without
    // its final line feed.
    EXPECT_EQ(qm2.value("checkerExitStatus").toInt(), 7);
    EXPECT_EQ(qm2.value("checkerOutput").toString(), "checked " + Path("Qmgrs/QM2/ssl/key"));
    EXPECT_TRUE(stores.at(0).toObject().value("ready").toBool());
}

TEST_F(CheckModeTest, DryRunReportsAsARunWouldButWritesNothingAndStillTakesTheLock) {
    // On a data directory no run has used yet: not even the lock file is made.
    EXPECT_EQ(Run({"--check", "--use-proposed", "--dry-run"}), 1);
    EXPECT_TRUE(out.contains("Chain incomplete     " + Qm(2).toLatin1())) << out.toStdString();
    EXPECT_TRUE(err.contains("dry run: neither the list file nor the log was written."));
    // An empty work directory means no list file, log or lock file was left behind.
    EXPECT_TRUE(QDir(Path("work")).isEmpty());
    EXPECT_EQ(Run({"--check", "--use-proposed", "--json", "--dry-run"}), 1);
    // With no list file yet, a real run would create one.
    EXPECT_TRUE(QJsonDocument::fromJson(out).object().value("listFileWouldChange").toBool());

    // A real run now writes the list file and the log, the baseline for the dry runs that follow.
    EXPECT_EQ(Run({"--check", "--use-proposed"}), 1);
    const QByteArray list = ListFile();
    const QByteArray log = ReadFileBytes(Path("work/kvxprepw.txt"));
    ASSERT_FALSE(list.isEmpty());
    ASSERT_FALSE(log.isEmpty());
    // The same run again would write the same bytes.
    EXPECT_EQ(Run({"--check", "--use-proposed", "--json", "--dry-run"}), 1);
    QJsonObject report = QJsonDocument::fromJson(out).object();
    ASSERT_TRUE(report.value("listFileWouldChange").isBool());
    EXPECT_FALSE(report.value("listFileWouldChange").toBool());

    // Choices that would change the list file, and a queue manager without a store: the report
    // says what a run would, and neither file changes.
    EXPECT_EQ(Run({"--check", "--not-used", "QM2", "--json", "--dry-run"}), 0);
    report = QJsonDocument::fromJson(out).object();
    EXPECT_TRUE(report.value("dryRun").toBool());
    EXPECT_TRUE(report.value("listFileWouldChange").toBool());
    EXPECT_TRUE(report.value("ready").toBool());
    EXPECT_EQ(report.value("listFile").toString(), Path("work/KVXPREPW.lst"));
    // QM2, marked not used, is reported with usesSsl false.
    EXPECT_FALSE(report.value("stores").toArray().at(1).toObject().value("usesSsl").toBool());
    ASSERT_TRUE(QFile::remove(Qm(1)));
    ASSERT_TRUE(QFile::remove(Path("work/KVXPREPW.lst")));
    // Without QM1's store and without a list file, the dry run ends with status 2. Afterwards the
    // list file is still absent and the log is byte for byte as before.
    EXPECT_EQ(Run({"--check", "--use-proposed", "--json", "--dry-run"}), 2);
    report = QJsonDocument::fromJson(out).object();
    EXPECT_TRUE(report.value("dryRun").toBool());
    EXPECT_EQ(report.value("queueManagersWithoutStore").toArray(), QJsonArray{"QM1"});
    EXPECT_FALSE(QFile::exists(Path("work/KVXPREPW.lst")));
    EXPECT_EQ(ReadFileBytes(Path("work/kvxprepw.txt")), log);

    // A wizard running there is not disturbed.
    QFile lock(Path("work/KVXPREPW.lst.lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Run({"--check", "--use-proposed", "--dry-run"}), 4);
    EXPECT_TRUE(err.contains("another kvxprepw is running")) << err.toStdString();
}

// "listFileChanged" tells a caller in one run what it would otherwise learn from a dry run
// beforehand: whether this run left other bytes in the list file than it found there.
TEST_F(CheckModeTest, ReportSaysWhetherTheRunChangedTheListFile) {
    const QString listFile = Path("work/KVXPREPW.lst");
    const struct {
        const char* what;
        QStringList arguments;
        int status;
        bool changed;
        // before runs ahead of its step and changes the installation the step then runs on.
        std::function<void()> before;
    } steps[] = {
        {"a first run makes the list file", {"--use-proposed"}, 1, true, {}},
        {"the same run rewrites the same bytes", {"--use-proposed"}, 1, false, {}},
        {"a dry run writes nothing", {"--not-used", "QM2", "--dry-run"}, 0, false, {}},
        {"a choice changes a line", {"--not-used", "QM2"}, 0, true, {}},
        {"a checker's new answer changes a state",
         {},
         1,
         true,
         [this] { ASSERT_TRUE(WriteFileBytes(Path("Qmgrs/QM1/ssl/key.exit"), "7")); }},
        {"the queue manager page's write alone, when a queue manager has no store",
         {"--store", "QM2=" + Qm(2)},
         2,
         true,
         [this] {
             // QM3 has no store, so the run stops with status 2 after the queue manager page has
             // written the list file.
             WriteRegistry({"QM1", "QM2", "QM3"});
         }},
        {"a list file that cannot be written", {"--not-used", "QM3"}, 4, false, [this, listFile] {
             // A link in place of the list file is refused with status 4, and its target is never
             // created, as the check after the loop shows.
             ASSERT_TRUE(QFile::remove(listFile));
             ASSERT_TRUE(QFile::link(Path("elsewhere"), listFile));
         }}};
    // The steps run in order on one installation, and each relies on the list file and files the
    // earlier steps left.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before)
            step.before();
        // The bytes are read before and after the run, so changed is checked against the file
        // itself as well as against the report.
        const QByteArray before = ListFile();
        EXPECT_EQ(Run(QStringList{"--check", "--json"} + step.arguments), step.status);
        const QJsonObject report = QJsonDocument::fromJson(out).object();
        ASSERT_TRUE(report.value("listFileChanged").isBool()) << out.toStdString();
        EXPECT_EQ(report.value("listFileChanged").toBool(), step.changed);
        EXPECT_EQ(ListFile() != before, step.changed);
        // The keys a dry run answers with keep their meaning.
        EXPECT_EQ(report.value("dryRun").toBool(), step.arguments.contains("--dry-run"));
        EXPECT_EQ(report.value("listFileWouldChange").isNull(),
                  !step.arguments.contains("--dry-run"));
    }
    EXPECT_FALSE(QFile::exists(Path("elsewhere")));
}

// A real store (the stand-in checker answers from its side files): a root, and below it a
// personal certificate signed with SHA-1, which OpenSSL refuses from security level 1.
QByteArray WeakStore() {
    using kvx::testsupport::CertificateBuilder;
    const auto root = CertificateBuilder{}.subject("CN=Root CA").ca(true).build();
    const auto leaf = CertificateBuilder{}
                          .subject("CN=QM1")
                          .serial({0x02})
                          .digest(EVP_sha1())
                          .signedBy(root)
                          .build();
    const auto bytes = kvx::certstore::StoreWriter{}
                           .addCertificate(root.der)
                           .addCertificate(leaf.der, true)
                           .bytes();
    // The store bytes are copied into a QByteArray for WriteFileBytes.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

TEST_F(CheckModeTest, VerifyAddsTheFindingsOfTheReadyStoresAndChangesNothingElse) {
    // QM1's store file now holds a real store, while the checker still answers from QM1's side
    // files.
    ASSERT_TRUE(WriteFileBytes(Qm(1), WeakStore()));
    const QStringList walk{"--check", "--use-proposed"};

    // The log's entries without their times and the run's own temporary file.
    const auto logEntries = [this] {
        QStringList entries;
        for (const QString& text : LastRunLog())
            if (!text.contains(QStringLiteral("2026")) && !text.contains(Path("tmp")))
                entries.push_back(text);
        return entries;
    };
    EXPECT_EQ(Run(walk), 1); // the first run writes the list file the others read
    // The second run's list file and log are the baseline.
    EXPECT_EQ(Run(walk), 1);
    const QByteArray listWithout = ListFile();
    const QStringList logWithout = logEntries();
    // More than ten entries shows that the filter left real content to compare.
    ASSERT_GT(logWithout.size(), 10);

    EXPECT_EQ(Run(walk + QStringList{"--verify"}), 1);
    // --verify leaves the list file and the log as they were without it.
    EXPECT_EQ(ListFile(), listWithout);
    EXPECT_EQ(logEntries().join(u'\n').toStdString(), logWithout.join(u'\n').toStdString());
    const QList<QByteArray> lines = out.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("  Findings")) << out.toStdString();
    // For a ready store, the Findings column gives the count and the code of each finding.
    EXPECT_TRUE(lines[1].endsWith("  QM1      1 weak-signature")) << out.toStdString();
    EXPECT_TRUE(lines[2].endsWith("  QM2      -")) << out.toStdString(); // not ready: not verified

    EXPECT_EQ(Run(walk + QStringList{"--verify", "--json", "--level", "0"}), 1);
    QJsonArray stores = QJsonDocument::fromJson(out).object().value("stores").toArray();
    ASSERT_EQ(stores.size(), 2);
    // Level 0 accepts the SHA-1 signature: verify is present with no errors and no findings, and
    // QM2 still has no verify object.
    const QJsonObject relaxed = stores.at(0).toObject().value("verify").toObject();
    EXPECT_EQ(relaxed.value("errors").toInt(), 0);
    EXPECT_EQ(relaxed.value("findings").toArray(), QJsonArray());
    EXPECT_TRUE(stores.at(1).toObject().value("verify").isNull());

    EXPECT_EQ(Run(walk + QStringList{"--verify", "--json"}), 1);
    stores = QJsonDocument::fromJson(out).object().value("stores").toArray();
    const QJsonObject verify = stores.at(0).toObject().value("verify").toObject();
    // At the default level, the SHA-1 signature counts as one error and no warning.
    EXPECT_EQ(verify.value("errors").toInt(), 1);
    EXPECT_EQ(verify.value("warnings").toInt(), 0);
    const QJsonObject finding = verify.value("findings").toArray().at(0).toObject();
    EXPECT_EQ(finding.value("code").toString(), QStringLiteral("weak-signature"));
    EXPECT_EQ(finding.value("severity").toString(), QStringLiteral("error"));
    EXPECT_EQ(finding.value("opensslError").toInt(), 68);
    EXPECT_EQ(finding.value("certificate").toObject().value("subject").toString(),
              QStringLiteral("QM1"));
    EXPECT_TRUE(finding.value("certificate").toObject().value("personal").toBool());
    EXPECT_EQ(ListFile(), listWithout);

    // With every store ready, the status is the check's unless --strict is given.
    const QStringList ready = walk + QStringList{"--not-used", "QM2", "--verify"};
    EXPECT_EQ(Run(ready), 0);
    // --strict makes the verify error fail the run; at level 0 there is no error, so the status
    // stays 0.
    EXPECT_EQ(Run(ready + QStringList{"--strict"}), 1);
    EXPECT_EQ(Run(ready + QStringList{"--strict", "--level", "0"}), 0);
}

TEST_F(CheckModeTest, VerifyOptionsAreChecked) {
    const struct {
        QStringList arguments;
        QByteArray said;
    } cases[] = {
        {{"--check", "--strict"}, "--strict is used with --verify."},
        {{"--check", "--level", "1"}, "--level is used with --verify."},
        {{"--check", "--verify", "--level", "6"}, "--level needs a number from 0 to 5, not '6'."},
        {{"--check", "--verify", "--warn-days", "x"}, "--warn-days needs a number"},
        {{"--verify"}, "--verify is used with --check."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Each misuse of a verify option is a usage error with status 3.
        EXPECT_EQ(Run(c.arguments), 3);
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
    }
}

TEST_F(CheckModeTest, RefusedChoicesNameTheirOptionAndEndWithStatus3) {
    // The comma in this name is the list file's field separator.
    ASSERT_TRUE(WriteFileBytes(Path("clients/a,b.sto"), "store"));
    const QString qm1 = Qm(1);
    const struct {
        QStringList arguments;
        QByteArray said;
    } cases[] = {
        {{"--store", "QM9=" + qm1},
         "--store QM9=" + qm1.toUtf8() + ": there is no queue manager QM9"},
        {{"--not-used", "QM9"}, "--not-used QM9: there is no queue manager QM9"},
        {{"--store", "QM1=" + Path("missing.sto")}, ": there is no file "},
        {{"--store", "QM1=" + qm1, "--store", "QM2=" + qm1},
         "--store QM2=" + qm1.toUtf8() + ": refused"},
        {{"--store", "QM1=" + qm1, "--add-client", qm1},
         "--add-client " + qm1.toUtf8() + ": refused"},
        {{"--add-client", Path("clients/a,b.sto")}, ": refused"},
        {{"--use-proposed", "--remove-client", Path("clients/app.sto")},
         "is no client's store file"},
    };
    QByteArray allSaid;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(Run(QStringList{"--check"} + c.arguments), 3);
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
        // The refusals are gathered so the wizard's texts can be looked for across all cases.
        allSaid += err;
    }
    // The duplicate and the path the list file cannot hold were told as the wizard tells them.
    EXPECT_TRUE(allSaid.contains("Duplicate Certificate store file selected"));
    EXPECT_TRUE(allSaid.contains("Certificate store file not accepted"));
}

TEST_F(CheckModeTest, AListFileThatCannotBeWrittenOrIsHeldEndsWithStatus4) {
    // A link where the list file goes makes the run end with status 4; the link is not followed,
    // so elsewhere never appears.
    ASSERT_TRUE(QFile::link(Path("elsewhere"), Path("work/KVXPREPW.lst")));
    EXPECT_EQ(Run({"--check", "--use-proposed"}), 4);
    EXPECT_TRUE(err.contains("List of store files not saved")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("elsewhere")));
    // Removing the link leaves the list file absent for the lock case.
    ASSERT_TRUE(QFile::remove(Path("work/KVXPREPW.lst")));

    QFile lock(Path("work/KVXPREPW.lst.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    // With the lock held elsewhere, the run ends with status 4 before writing any list file.
    EXPECT_EQ(Run({"--check", "--use-proposed"}), 4);
    EXPECT_TRUE(err.contains("another kvxprepw is running")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("work/KVXPREPW.lst")));
}

TEST_F(CheckModeTest, AnEntryTheListFileCannotHoldFailsTheRunWithStatus4) {
    // A name beyond U+00FF, and the replacement character that invalid registry bytes become.
    for (const QByteArray& name : {QByteArray("QM\xC4\x80"), QByteArray("QM\xEF\xBF\xBD")}) {
        SCOPED_TRACE(name.toStdString());
        // The third queue manager gets the odd name and, in QM3, a store whose checker answers 0.
        WriteRegistry({"QM1", "QM2", name});
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Qmgrs/QM3/ssl")));
        Store("Qmgrs/QM3/ssl/key", 0);
        // The list file may already be missing on the first pass, and the assertion accepts that.
        ASSERT_TRUE(QFile::remove(Path("work/KVXPREPW.lst")) ||
                    !QFile::exists(Path("work/KVXPREPW.lst")));

        // With QM2 marked not used, the only failure left is the name the list file cannot hold,
        // which gives status 4.
        EXPECT_EQ(Run({"--check", "--use-proposed", "--not-used", "QM2", "--json"}), 4);
        EXPECT_TRUE(QString::fromUtf8(err).contains("cannot record " + QString::fromUtf8(name) +
                                                    " (" + Qm(3) + ")"))
            << err.toStdString();
        const QJsonArray stores = QJsonDocument::fromJson(out).object().value("stores").toArray();
        ASSERT_EQ(stores.size(), 3);
        // The JSON report is still written, and every entry but the odd one is recorded.
        for (const QJsonValue& store : stores) {
            const QJsonObject entry = store.toObject();
            EXPECT_EQ(entry.value("recorded").toBool(),
                      entry.value("queueManager").toString() != QString::fromUtf8(name))
                << entry.value("queueManager").toString().toStdString();
        }
        // QM1's line is written, while QM3's path is kept out of the file.
        EXPECT_TRUE(ListFile().contains(",QM1\r\n"));
        EXPECT_FALSE(ListFile().contains(Qm(3).toLatin1()));
    }
}

TEST_F(CheckModeTest, TextFromTheRegistryReachesTheTerminalWithoutControlCharacters) {
    // The second name holds escape and bell characters that a terminal would act on.
    WriteRegistry({"QM1", "QM\x1b]0;owned\x07\x1b[2J"});
    EXPECT_EQ(Run({"--check"}), 2);
    EXPECT_FALSE(err.contains('\x1b')) << err.toStdString();
    EXPECT_TRUE(err.contains("queue manager(s) QM1, QM?]0;owned??[2J; nothing"))
        << err.toStdString();

    // ProgressLine also turns the line feed into a space, keeping the progress text on one line.
    const QString line = kvx::batch::ProgressLine(1, 2, "/srv/\x1b[2J\nkey.sto");
    EXPECT_TRUE(line.endsWith("/srv/?[2J key.sto")) << line.toStdString();
}

TEST_F(CheckModeTest, UnknownQueueManagersAreRefusedWhenNoneIsInstalled) {
    // With no queue managers installed, names given to --store or --not-used are still refused
    // with status 3.
    WriteRegistry({});
    const QString store = Path("clients/app.sto");
    EXPECT_EQ(Run({"--check", "--store", "QX=" + store}), 3);
    EXPECT_TRUE(err.contains("--store QX=" + store.toUtf8() + ": there is no queue manager QX"))
        << err.toStdString();
    EXPECT_EQ(Run({"--check", "--not-used", "QX"}), 3);
    EXPECT_TRUE(err.contains("--not-used QX: there is no queue manager QX")) << err.toStdString();
    // A client store needs no queue manager, so this run ends with status 0.
    EXPECT_EQ(Run({"--check", "--add-client", store}), 0) << err.toStdString();
}

TEST_F(CheckModeTest, ACheckerThatCannotBeStartedIsNamed) {
    // Without the checker the run still ends with status 1, and stderr holds exactly one line
    // naming the path it tried.
    ASSERT_TRUE(QFile::remove(Path("bin/kvxchain")));
    EXPECT_EQ(Run({"--check", "--use-proposed"}), 1);
    EXPECT_EQ(err, "kvxprepw: the checker " + Path("bin/kvxchain").toUtf8() +
                       " cannot be started; no store was checked with it.\n");
}

} // namespace
