// SPDX-License-Identifier: Apache-2.0
// Runs a copy of kvxprepw in a temporary directory, so that its own directory (the fall-back
// data directory) is the test's, and checks the log and the list file it leaves behind.
#include "kvx/engine/locale_selection.h"
#include "kvx/testsupport/engine/files.h"
#include "kvx/wizardres/neutral_strings.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/file.h>
#include <sys/stat.h>

namespace {

// Checks the help pages installed under doc/ beside the built program, once for each locale in
// kLocaleTable. Topics for which helpTopicFile yields nothing are skipped, so only topics that
// have a page are counted and opened.
TEST(HelpPages, EveryTopicWithAPageHasItsPageInEveryLanguageBesideTheBuiltProgram) {
    using kvx::wizardres::HelpTopicId;
    const QString doc = QFileInfo(QStringLiteral(KVXPREPW_PATH)).absolutePath() + "/doc/";
    for (const auto& row : kvx::engine::kLocaleTable) {
        const QString locale = QString::fromUtf16(row.name);
        SCOPED_TRACE(locale.toStdString());
        int found = 0;
        for (const HelpTopicId topic :
             {HelpTopicId::WelcomePage, HelpTopicId::IntroPage, HelpTopicId::QmgrStorePage,
              HelpTopicId::ClientStorePage, HelpTopicId::CheckPage, HelpTopicId::CompletePage}) {
            const auto file = kvx::wizardres::helpTopicFile(topic);
            if (!file)
                continue;
            const QString path =
                doc + locale + u'/' + QString::fromStdU16String(std::u16string(*file));
            const QByteArray page = kvx::testsupport::ReadFileBytes(path);
            // A page of its own language, in UTF-8 as it says.
            const QByteArray language = locale.left(2).toLatin1();
            EXPECT_TRUE(page.contains("<html lang=\"" + language)) << path.toStdString();
            EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">")) << path.toStdString();
            EXPECT_TRUE(page.contains("<title>") && page.contains("</h1>")) << path.toStdString();
            // Decoding to QString and re-encoding reproduces the bytes only for valid UTF-8. An
            // invalid sequence becomes a replacement character, which changes the bytes and fails
            // this check.
            EXPECT_TRUE(QString::fromUtf8(page).toUtf8() == page) << path.toStdString();
            ++found;
        }
        // Adding a page for one more of the listed topics, or removing one, must change this
        // count.
        EXPECT_EQ(found, 4); // introduction, queue manager, client and check pages
    }
}

using kvx::testsupport::LogTexts;
using kvx::testsupport::ReadFileBytes;
using kvx::testsupport::WriteFileBytes;

// Each test gets a new temporary directory with bin, tmp, work and runtime. The program is copied
// into bin, so when no registry data directory applies, it falls back to the test's bin directory
// rather than the build tree.
class KvxprepwTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("work")));
        // Qt takes a runtime directory only if nobody else may enter it.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("runtime")));
        // Owner-only read, write and execute. Qt rejects a runtime directory that others may
        // enter.
        ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("runtime")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVXPREPW_PATH), Program()));
        // The permissions are taken from the built program so that the copy in bin can be
        // executed.
        QFile::setPermissions(Program(), QFile::permissions(QStringLiteral(KVXPREPW_PATH)));
    }

    // Resolves a path relative to the test's temporary directory.
    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    QString Program() const { return Path(QStringLiteral("bin/kvxprepw")); }

    /// Runs the program with the registry file and TMPDIR of the test on Qt's offscreen
    /// platform. Once start-up has reached the store list (its log, `logFile`, says so), the
    /// program is asked to end as a closing session asks it, which cancels the wizard. True when
    /// it ended normally with status 0 (m_exitCode holds the status, -1 for none).
    bool Run(const QString& registryFile, const QString& logFile) {
        // A new QProcess per call, so the fixture's only state between runs is m_stderr and
        // m_exitCode.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KVX_REGISTRY"), registryFile);
        environment.insert(QStringLiteral("TMPDIR"), Path(QStringLiteral("tmp")));
        // A fixed UTF-8 English locale, so the log's locale line and texts match the expected
        // strings.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
        // The offscreen platform's own remarks are not the program's.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("qt.*=false;default.warning=false"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        // A log that goes on from earlier runs already holds the line this run waits for.
        const qsizetype earlierRuns = ReadFileBytes(logFile).count("Enumerating queue managers");
        process.start(Program(), {});
        // Reset before each run so that a crash or a timeout cannot leave an earlier run's status
        // behind.
        m_exitCode = -1;
        QDeadlineTimer deadline(30000);
        // Polls every 20 ms, for at most 30 s, for either the end of the process or the start-up
        // line. On the line it sends QProcess::terminate, which on Unix is SIGTERM.
        while (!process.waitForFinished(20) && !deadline.hasExpired()) {
            if (ReadFileBytes(logFile).count("Enumerating queue managers") > earlierRuns) {
                process.terminate();
                break;
            }
        }
        // Still running after the loop means either the terminate request is pending or the
        // deadline has passed. It waits only for whatever time is left and reports failure when
        // the process has still not finished.
        if (process.state() != QProcess::NotRunning &&
            !process.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
        m_stderr = process.readAllStandardError();
        // The status is recorded only for a normal exit. A death by signal leaves -1, so Run
        // returns false.
        if (process.exitStatus() == QProcess::NormalExit)
            m_exitCode = process.exitCode();
        return m_exitCode == 0;
    }

    /// A registry whose data directory is <test>/work.
    QString RegistryWithWorkPath() {
        // Writes the registry in .reg text form with CRLF line ends. The only value is WorkPath
        // pointing at <test>/work; it overwrites registry.reg if it is already there.
        const QString path = Path(QStringLiteral("registry.reg"));
        EXPECT_TRUE(WriteFileBytes(
            path,
            QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\r\n"
                           "\"WorkPath\"=\"%1\"\r\n")
                .arg(Path(QStringLiteral("work")))
                .toUtf8()));
        return path;
    }

    // Removed with its contents when the fixture is destroyed, so tests share no files.
    QTemporaryDir m_dir;
    // Standard error of the last Run, printed when an assertion on Run fails.
    QByteArray m_stderr;
    int m_exitCode = -1;
};

// One registered queue manager, QM1, and a list file of four lines. The test checks the exact log
// sequence this produces and that neither the list file nor tmp changes.
TEST_F(KvxprepwTest, DiscoversQueueManagersAndReadsListFile) {
    const QString work = Path(QStringLiteral("work"));
    ASSERT_TRUE(WriteFileBytes(
        Path(QStringLiteral("registry.reg")),
        QStringLiteral(
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\r\n"
            "\"WorkPath\"=\"%1\"\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion\\"
            "Configuration\\QueueManager\\QM1]\r\n"
            "\"Name\"=\"QM1\"\r\n\"Prefix\"=\"/var/tessel\"\r\n\"Directory\"=\"QM1\"\r\n")
            .arg(work)
            .toUtf8()));
    const QByteArray listFile = "PASSED,/x/a.sto,QM1\r\n"
                                "SOME_FAILURES,/c/client.sto,-\r\n"
                                "SOME_FAILURES,/c/client.sto,-\r\n"
                                "UNKNOWN,-,QM9\r\n";
    ASSERT_TRUE(WriteFileBytes(work + QStringLiteral("/KVXPREPW.lst"), listFile));

    ASSERT_TRUE(Run(Path(QStringLiteral("registry.reg")), work + QStringLiteral("/kvxprepw.txt")))
        << m_stderr.toStdString();

    // Entry 0 is the empty text before the banner. Entry 2, the date, is copied from the log
    // itself because it changes daily; its form is checked by the regular expression below.
    const QStringList expected{
        QString(),
        QString(69, u'*'),
        LogTexts(ReadFileBytes(work + QStringLiteral("/kvxprepw.txt"))).value(2), // the date
        QStringLiteral("Starting the Check Corvane Tessel Certificate Store Wizard"),
        QStringLiteral("Data directory identified as '%1/'").arg(work),
        QStringLiteral("Supported locale identified as 'en_US' (index 0)"),
        QStringLiteral("Enumerating queue managers"),
        QStringLiteral("Checking for duplicate store file"),
        QStringLiteral("Check for duplicate store file returning FALSE"),
        QStringLiteral("Adding store file '' for qmgr 'QM1'"),
        QStringLiteral("Attempt to add store file returning TRUE"),
        QStringLiteral("Qmgr 'QM1' found, directory '/var/tessel/Qmgrs/QM1'"),
        QStringLiteral("Found a total of 1 qmgrs"),
        QStringLiteral("Reading existing list of store files from '%1/KVXPREPW.lst'").arg(work),
        QStringLiteral("Checking for duplicate store file"),
        QStringLiteral("Check for duplicate store file returning FALSE"),
        QStringLiteral("Adding store file '/x/a.sto' for qmgr 'QM1'"),
        QStringLiteral("Updating existing entry with state 10 and flags 1"),
        QStringLiteral("Attempt to add store file returning FALSE"),
        QStringLiteral("Checking for duplicate store file"),
        QStringLiteral("Check for duplicate store file returning FALSE"),
        QStringLiteral("Adding store file '/c/client.sto' for qmgr '-'"),
        QStringLiteral("Attempt to add store file returning TRUE"),
        QStringLiteral("Checking for duplicate store file"),
        QStringLiteral("Check for duplicate store file returning TRUE"),
        QStringLiteral("Adding store file '/c/client.sto' for qmgr '-'"),
        QStringLiteral("Attempt to add store file returning FALSE"),
        QStringLiteral("Checking for duplicate store file"),
        QStringLiteral("Check for duplicate store file returning FALSE"),
        QStringLiteral("Adding store file '-' for qmgr 'QM9'"),
        QStringLiteral("Attempt to add store file returning TRUE"),
        QStringLiteral("Read total of 4 existing store files"),
        // The duplicate line's message box was up when the program was asked to end: it was
        // closed and the wizard window never opened.
    };
    const QStringList texts = LogTexts(ReadFileBytes(work + QStringLiteral("/kvxprepw.txt")));
    EXPECT_EQ(texts, expected);
    // A weekday name ending in "day", a month name, a two-digit day with a comma, and a four-digit
    // year.
    const QRegularExpression date(QStringLiteral("^[A-Z][a-z]+day [A-Z][a-z]+ \\d\\d, \\d{4}$"));
    EXPECT_TRUE(date.match(texts.value(2)).hasMatch()) << texts.value(2).toStdString();

    // Nothing was written on the way.
    EXPECT_EQ(ReadFileBytes(work + QStringLiteral("/KVXPREPW.lst")), listFile);
    EXPECT_TRUE(QDir(Path(QStringLiteral("tmp"))).isEmpty());
}

// With a registry path that does not exist, the data directory becomes the program's own bin
// directory. Two runs must append to the same log there rather than overwrite it.
TEST_F(KvxprepwTest, WithoutRegistryLogsBesideTheProgramAndAppendsEachRun) {
    const QString missing = Path(QStringLiteral("no-such.reg"));
    const QString log = Path(QStringLiteral("bin/kvxprepw.txt"));
    ASSERT_TRUE(Run(missing, log)) << m_stderr.toStdString();
    const QByteArray firstRun = ReadFileBytes(log);
    ASSERT_TRUE(Run(missing, log)) << m_stderr.toStdString();
    const QByteArray bothRuns = ReadFileBytes(log);

    // Each run's block opens with a CRLF, the empty text at index 0 of every block.
    EXPECT_TRUE(firstRun.startsWith("\r\n"));
    EXPECT_TRUE(bothRuns.startsWith(firstRun));
    const QStringList texts = LogTexts(bothRuns);
    // Each run logs 12 texts: an empty line, the asterisks, the date, the start line, the data
    // directory and the locale, followed by the six texts compared below.
    ASSERT_EQ(texts.size(), 2 * 12);
    for (int run = 0; run < 2; ++run) {
        const QStringList one = texts.mid(run * 12, 12);
        EXPECT_EQ(one.value(1), QString(69, u'*'));
        EXPECT_EQ(
            one.value(4),
            QStringLiteral("Data directory identified as '%1/'").arg(Path(QStringLiteral("bin"))));
        EXPECT_EQ(one.mid(6),
                  (QStringList{QStringLiteral("Enumerating queue managers"),
                               QStringLiteral("Found a total of 0 qmgrs"),
                               QStringLiteral("Reading existing list of store files from '%1'")
                                   .arg(Path(QStringLiteral("bin/KVXPREPW.lst"))),
                               QStringLiteral("Read total of 0 existing store files"),
                               QStringLiteral("**** Active page set to CPageWelcome"),
                               QStringLiteral("Cancel button pressed, ending wizard")}));
    }
    // A run with nothing to record does not create the list file.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("bin/KVXPREPW.lst"))));
    EXPECT_TRUE(QDir(Path(QStringLiteral("tmp"))).isEmpty());
}

// A second instance is refused while the data directory's lock is held, and it must leave the log
// and the list file untouched. Once the lock is released, a further run goes ahead and appends.
TEST_F(KvxprepwTest, SecondWizardOnTheSameDataDirectoryEndsWithoutTouchingLogOrListFile) {
    const QString work = Path(QStringLiteral("work"));
    const QString registry = RegistryWithWorkPath();
    const QByteArray listFile = "PASSED,/c/client.sto,-\r\n";
    ASSERT_TRUE(WriteFileBytes(work + QStringLiteral("/KVXPREPW.lst"), listFile));
    ASSERT_TRUE(Run(registry, work + QStringLiteral("/kvxprepw.txt"))) << m_stderr.toStdString();
    const QByteArray log = ReadFileBytes(work + QStringLiteral("/kvxprepw.txt"));
    ASSERT_FALSE(log.isEmpty());

    // Another wizard holds the data directory, as a running kvxprepw does.
    QFile lock(work + QStringLiteral("/KVXPREPW.lst.lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    // An exclusive, non-blocking flock on KVXPREPW.lst.lock; 0 means the test now holds the lock.
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    // Run returns false here because the program exits with status 1 instead of 0.
    EXPECT_FALSE(Run(registry, work + QStringLiteral("/kvxprepw.txt")));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_EQ(m_stderr, QStringLiteral("kvxprepw: another kvxprepw is running on the data "
                                       "directory %1/; this one ends without changing anything.\n")
                            .arg(work)
                            .toUtf8());
    // Byte-for-byte equal to the log after the first run: the refused run wrote no log text at
    // all.
    EXPECT_EQ(ReadFileBytes(work + QStringLiteral("/kvxprepw.txt")), log);
    EXPECT_EQ(ReadFileBytes(work + QStringLiteral("/KVXPREPW.lst")), listFile);
    EXPECT_TRUE(QDir(Path(QStringLiteral("tmp"))).isEmpty());

    // Closing the descriptor releases the flock, so the next run proceeds and its log grows past
    // the saved size.
    lock.close();
    EXPECT_TRUE(Run(registry, work + QStringLiteral("/kvxprepw.txt"))) << m_stderr.toStdString();
    EXPECT_GT(ReadFileBytes(work + QStringLiteral("/kvxprepw.txt")).size(), log.size());
}

// With no display variable at all, or with a display that cannot be opened, the program must exit
// with status 1. It prints one sentence to standard error and writes nothing to tmp or work.
TEST_F(KvxprepwTest, WithoutADisplayItSaysSoInOneSentenceAndLeavesNothingBehind) {
    const struct {
        const char* display; // null: no display variable at all
        QByteArray said;
    } cases[] = {
        {nullptr, "kvxprepw: there is no display to open the wizard on; run it in a desktop "
                  "session, or over ssh -X.\n"},
        {":97", "kvxprepw: the display :97 cannot be opened; run the wizard in a desktop session, "
                "or over ssh -X.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "none");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All three variables are removed so that no platform or display is inherited from the
        // environment running the tests; only the case's DISPLAY, if any, is set.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(variable));
        if (c.display)
            environment.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        environment.insert(QStringLiteral("KVX_REGISTRY"), RegistryWithWorkPath());
        environment.insert(QStringLiteral("TMPDIR"), Path(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
        process.setProcessEnvironment(environment);
        process.start(Program(), {});
        // There is no terminate here; the program must end by itself within 30 s.
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError(), c.said);
        EXPECT_TRUE(QDir(Path(QStringLiteral("tmp"))).isEmpty());
        // The work directory stays empty, so not even the log was created before the display
        // failed.
        EXPECT_TRUE(QDir(Path(QStringLiteral("work"))).isEmpty());
    }
}

// A registry path that is not a regular file is reported on standard error. The wizard then
// carries on as with no registry, ending normally with no queue managers.
TEST_F(KvxprepwTest, RegistryThatIsNoRegularFileIsToldAndReadAsEmpty) {
    // /dev/zero once ended the wizard with an uncaught std::bad_alloc; a FIFO kept it waiting.
    const QString fifo = Path(QStringLiteral("registry.fifo"));
    // A named pipe, with owner read and write only, created in the test directory.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& registry : {QStringLiteral("/dev/zero"), fifo}) {
        SCOPED_TRACE(registry.toStdString());
        // Run returning true shows the program neither blocked on the FIFO nor died on /dev/zero.
        EXPECT_TRUE(Run(registry, Path(QStringLiteral("bin/kvxprepw.txt"))))
            << m_exitCode << m_stderr.toStdString();
        EXPECT_EQ(m_stderr, QStringLiteral("kvxprepw: the registry is not read (%1: not a regular "
                                           "file), so the wizard goes on as on a computer without "
                                           "the product.\n")
                                .arg(registry)
                                .toUtf8());
        const QStringList texts = LogTexts(ReadFileBytes(Path(QStringLiteral("bin/kvxprepw.txt"))));
        // After "Found a total of 0 qmgrs" come four more texts: the list file path, "Read total
        // of 0", the active page and the cancel line. So it is the fifth text from the end.
        EXPECT_EQ(texts.value(texts.size() - 5), QStringLiteral("Found a total of 0 qmgrs"));
    }
}

} // namespace
