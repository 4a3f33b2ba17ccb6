// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/wizard_app.h"

#include "kvx/registry/registry.h"
#include "kvx/testsupport/engine/files.h"
#include "kvx/testsupport/engine/locale_sources.h"
#include "kvx/testsupport/engine/user_interfaces.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace kvx::engine;
using kvx::testsupport::FixedLocaleSource;
using kvx::wizardres::HelpTopicId;

using kvx::testsupport::ReadFileBytes;
using kvx::testsupport::RecordingUserInterface;

/// The message texts of a log file, without time stamps and run starts.
QStringList LogTexts(const QString& path) {
    QStringList texts = kvx::testsupport::LogTexts(ReadFileBytes(path));
    texts.removeAll(QString());
    return texts;
}

// Each test gets its own temporary directory, which holds the executable's bin/ directory, the
// log's tmp/ directory and any data directory, so no test sees another's files. One
// RecordingUserInterface serves every application object a test makes.
class WizardAppTest : public testing::Test {
protected:
    // The tests that follow build every path from m_dir, so they stop here if the temporary
    // directory could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    /// An application object whose executable lies in <tmp>/bin and whose registry holds
    /// `registryBody` below the header.
    std::unique_ptr<CDAVOdeveRodizAriApp> MakeApp(const std::string& registryBody,
                                                  std::uint32_t userLocale = 0x0409) {
        // Kept for the fixture's life: an application object made earlier may still use its own.
        m_registries.push_back(
            kvx::registry::parseRegistry("Windows Registry Editor Version 5.00\n" + registryBody));
        // Kept for the same reason as the registries: an earlier application object still points
        // at its locale source.
        m_locales.push_back(std::make_unique<FixedLocaleSource>(userLocale));
        // The executable path below lies in bin/, and the tests expect WizardDirectory() to be
        // that directory with a trailing slash.
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));

        WizardAppEnvironment environment;
        environment.context.registry = m_registries.back().get();
        // Nothing is created at this path; only its directory part is expected back from
        // WizardDirectory().
        environment.context.executablePath = BinDir() + QStringLiteral("kvxprepw");
        environment.localeSource = m_locales.back().get();
        environment.userInterface = &m_ui;
        environment.clock = [] { return std::time_t{1796644800}; }; // 2026-12-07 noon (Monday)
        // Early log entries go to a temporary file here, so such files land inside the test's own
        // directory and are removed with it.
        environment.logOptions.tempDirectory = m_dir.filePath(QStringLiteral("tmp"));
        return std::make_unique<CDAVOdeveRodizAriApp>(std::move(environment));
    }

    // Builds the registry text that sets WorkPath under the product's CurrentVersion key. The
    // value is pasted in as it is, with no escaping, so the paths passed here must hold no quotes
    // or backslashes.
    std::string WorkPath(const QString& value) const {
        return "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\n"
               "\"WorkPath\"=\"" +
               value.toStdString() + "\"\n";
    }

    QString BinDir() const { return m_dir.path() + QStringLiteral("/bin/"); }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<kvx::registry::Registry>> m_registries;
    std::vector<std::unique_ptr<FixedLocaleSource>> m_locales;
    RecordingUserInterface m_ui;
};

TEST_F(WizardAppTest, StartUpWritesFirstEntriesIntoTheDataDirectoryLog) {
    const QString work = m_dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    // The tests below expect this locale number to resolve to de_DE at index 1.
    auto app = MakeApp(WorkPath(work), 0x0C07);

    bool ran = false;
    // InitInstance runs the callback while the application is running and is expected to return
    // false here, even though the callback did run.
    EXPECT_FALSE(app->InitInstance([&](CDAVOdeveRodizAriApp& running) {
        ran = true;
        EXPECT_EQ(&running, app.get());
        EXPECT_EQ(running.WizardDirectory(), BinDir());
        EXPECT_EQ(running.LocaleName(), QStringLiteral("de_DE"));
        // Later calls keep the value and log nothing more.
        EXPECT_EQ(running.GetDataDirectory(), work + u'/');
        // Logged after the data directory is known, so it must be the last entry in the log file.
        running.LogMessage(LogMessageId::EnumeratingQmgrs);
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(app->LocaleIndex(), 1);

    const QString logPath = work + QStringLiteral("/kvxprepw.txt");
    EXPECT_EQ(app->Log().FilePath(), logPath);
    // The banner, date, start and data-directory entries are written before the log file is
    // opened. Expecting them here checks that they are carried over from the temporary file, in
    // their original order, ahead of the callback's entry.
    const QStringList expected{
        QString(69, u'*'),
        QStringLiteral("Monday December 07, 2026"),
        QStringLiteral("Starting the Check Corvane Tessel Certificate Store Wizard"),
        QStringLiteral("Data directory identified as '%1/'").arg(work),
        QStringLiteral("Supported locale identified as 'de_DE' (index 1)"),
        QStringLiteral("Enumerating queue managers")};
    EXPECT_EQ(LogTexts(logPath), expected);

    // The temporary file of the early entries goes with the application object.
    const QString tempPath = app->Log().TempPath();
    // While the application object exists, the temporary file of early entries is kept.
    EXPECT_TRUE(QFile::exists(tempPath));
    app.reset();
    EXPECT_FALSE(QFile::exists(tempPath));
}

TEST_F(WizardAppTest, SecondWizardOnTheDataDirectoryEndsBeforeTouchingTheLog) {
    const QString work = m_dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    const QString logPath = work + QStringLiteral("/kvxprepw.txt");

    auto first = MakeApp(WorkPath(work));
    bool secondRan = false;
    // Everything that checks the second wizard runs inside this callback, so the first wizard is
    // still running and still holds its lock.
    first->InitInstance([&](CDAVOdeveRodizAriApp&) {
        // The first wizard holds the data directory for as long as it runs.
        const QByteArray lockPath = QFile::encodeName(work + QStringLiteral("/KVXPREPW.lst.lock"));
        // A separate descriptor on the same lock file. A non-blocking exclusive flock must fail
        // because the first wizard's lock is still held.
        const int other = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);

        // Snapshot of the log, so the test can prove that the refused second wizard neither writes
        // to the file nor truncates it.
        const QByteArray logBefore = ReadFileBytes(logPath);
        auto second = MakeApp(WorkPath(work));
        EXPECT_FALSE(second->InitInstance([&](CDAVOdeveRodizAriApp&) { secondRan = true; }));
        EXPECT_TRUE(second->AnotherWizardRunning());
        // The second wizard finds the lock taken before it opens the log file, so the log stays
        // closed.
        EXPECT_FALSE(second->Log().IsFileOpen());
        EXPECT_EQ(ReadFileBytes(logPath), logBefore);
    });
    EXPECT_FALSE(secondRan);
    // Only the wizard that found the lock taken reports another wizard running; the holder does
    // not.
    EXPECT_FALSE(first->AnotherWizardRunning());

    // Once the first has ended, the next one runs.
    first.reset();
    // Destroying the first object must release the lock; otherwise this third wizard would be
    // refused as the second was.
    auto next = MakeApp(WorkPath(work));
    bool nextRan = false;
    next->InitInstance([&](CDAVOdeveRodizAriApp&) { nextRan = true; });
    EXPECT_TRUE(nextRan);
}

struct DataDirCase {
    const char* name;
    bool hasWorkPath;
    const char* workPath;
    /// Expected data directory; "<bin>" stands for the executable's directory.
    const char* expected;
};

// Lets gtest print the case name for a failing parameter instead of the raw bytes of the struct.
void PrintTo(const DataDirCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDirectoryTest : public WizardAppTest, public testing::WithParamInterface<DataDirCase> {};

TEST_P(DataDirectoryTest, FromWorkPathElseExecutableDirectory) {
    const DataDirCase& c = GetParam();
    // An empty registry body leaves the key and the value absent, which is distinct from the
    // EmptyWorkPath case where the value is present but empty.
    auto app = MakeApp(c.hasWorkPath ? WorkPath(QString::fromUtf8(c.workPath)) : std::string());
    QString expected = QString::fromUtf8(c.expected);
    expected.replace(QStringLiteral("<bin>"), BinDir());
    EXPECT_EQ(app->GetDataDirectory(), expected);
}

// A slash is appended without checking for one already there: "/var/tessel/" becomes
// "/var/tessel//". A missing or empty WorkPath falls back to the executable's directory.
INSTANTIATE_TEST_SUITE_P(
    WorkPaths, DataDirectoryTest,
    testing::Values(DataDirCase{"WorkPathGetsSlash", true, "/var/tessel", "/var/tessel/"},
                    DataDirCase{"TrailingSlashDoubled", true, "/var/tessel/", "/var/tessel//"},
                    DataDirCase{"NoWorkPath", false, "", "<bin>"},
                    // An empty value would name the root directory; the wizard's own is used.
                    DataDirCase{"EmptyWorkPath", true, "", "<bin>"}),
    [](const testing::TestParamInfo<DataDirCase>& testCase) {
        // gtest uses the name as the test's suffix, so each name must be unique and contain only
        // letters, digits and underscores.
        return std::string(testCase.param.name);
    });

TEST_F(WizardAppTest, TrailingSlashInWorkPathKeptInLogPath) {
    // filePath keeps the trailing slash, so work ends in '/' and the data directory becomes
    // ".../work//". The log path then contains a double slash, and the file must still open.
    const QString work = m_dir.filePath(QStringLiteral("work/"));
    QDir().mkpath(work);
    auto app = MakeApp(WorkPath(work));
    // An empty callback is accepted; InitInstance still sets up the log.
    app->InitInstance({});
    EXPECT_EQ(app->Log().FilePath(), work + QStringLiteral("/kvxprepw.txt"));
    EXPECT_TRUE(app->Log().IsFileOpen());
}

struct HelpCase {
    const char* name;
    HelpTopicId topic;
    bool pageExists;
    bool openSucceeds;
    /// The page the help window is asked to show ("" for none), below the wizard's directory.
    const char* opened;
    bool warned;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowHelpTopicTest : public WizardAppTest, public testing::WithParamInterface<HelpCase> {};

TEST_P(ShowHelpTopicTest, OpensPageOrWarns) {
    const HelpCase& c = GetParam();
    const QString work = m_dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    // The locale's doc directory always exists, so only the presence of the page file separates
    // the PageOpened and PageMissing cases.
    QDir(BinDir()).mkpath(QStringLiteral("doc/de_DE"));
    if (c.pageExists) {
        // An empty file is enough, because the test only checks for the page's presence.
        QFile page(BinDir() + QStringLiteral("doc/de_DE/mi10320_.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    // This decides what the recording interface reports when asked to show a page; false models a
    // help window that cannot display the page.
    m_ui.openSucceeds = c.openSucceeds;
    // Resolves to de_DE, as the doc/de_DE paths expected below show.
    auto app = MakeApp(WorkPath(work), 0x0407);
    app->InitInstance([&](CDAVOdeveRodizAriApp& running) { running.ShowHelpTopic(c.topic); });

    std::vector<QString> expectedOpened;
    if (*c.opened)
        expectedOpened.push_back(BinDir() + QString::fromUtf8(c.opened));
    EXPECT_EQ(m_ui.opened, expectedOpened);

    const QStringList texts = LogTexts(work + QStringLiteral("/kvxprepw.txt"));
    ASSERT_FALSE(texts.isEmpty());
    if (c.warned) {
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].caption, UiStringId::HelpNotFoundCaption);
        EXPECT_EQ(m_ui.boxes[0].text, UiStringId::HelpNotFoundText);
        EXPECT_EQ(m_ui.boxes[0].icon, IUserInterface::Icon::Warning);
        EXPECT_EQ(texts.back(),
                  QStringLiteral("Help topic 'mi10320_.htm' not found, full path '%1'")
                      .arg(BinDir() + QStringLiteral("doc/de_DE/mi10320_.htm")));
    } else {
        EXPECT_TRUE(m_ui.boxes.empty());
        // The locale entry is the last one written during start-up, so finding it last shows that
        // ShowHelpTopic logged nothing.
        EXPECT_TRUE(texts.back().startsWith(QStringLiteral("Supported locale")))
            << texts.back().toStdString();
    }
}

// CheckPage maps to mi10320_.htm. A missing page gives a warning without any open attempt. A page
// that cannot be shown is first asked for and then warned about. The welcome and completion topics
// do nothing, even though the page exists.
INSTANTIATE_TEST_SUITE_P(
    Topics, ShowHelpTopicTest,
    testing::Values(
        HelpCase{"PageOpened", HelpTopicId::CheckPage, true, true, "doc/de_DE/mi10320_.htm", false},
        HelpCase{"PageMissing", HelpTopicId::CheckPage, false, true, "", true},
        HelpCase{"PageCannotBeShown", HelpTopicId::CheckPage, true, false, "doc/de_DE/mi10320_.htm",
                 true},
        HelpCase{"WelcomeTopicDoesNothing", HelpTopicId::WelcomePage, true, true, "", false},
        HelpCase{"CompletionTopicDoesNothing", HelpTopicId::CompletePage, true, true, "", false}),
    [](const testing::TestParamInfo<HelpCase>& testCase) {
        return std::string(testCase.param.name);
    });

} // namespace
