// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/wizard_log.h"

#include "kvx/testsupport/engine/files.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace kvx::engine {
namespace {

// Monday 7 December 2026, 13:05:09 UTC.
constexpr std::time_t kMonday = 1796648709;

// Expected bytes of one log entry: the time stamp, a space, the text, then the terminator
// "\n\r\r\n". For example, Entry("x") is "13:05:09 x\n\r\r\n". The default stamp is kMonday in
// UTC.
QByteArray Entry(const QByteArray& text, const QByteArray& stamp = "13:05:09") {
    return stamp + ' ' + text + "\n\r\r\n";
}

using kvx::testsupport::ReadFileBytes;

class WizardLogTest : public testing::Test {
protected:
    // Setting TZ to UTC makes the stamps and dates independent of the machine's zone. The setting
    // is process-wide and stays in place after the test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        logPath = dir.filePath("kvxprepw.txt");
    }

    // The clock returns the fixture's now, so a test moves time forward by changing now. Flushes
    // are recorded by descriptor instead of performed, so tests can count them and tell which file
    // was flushed.
    WizardLogOptions Options(const char* codeSet = "ISO-8859-1") {
        WizardLogOptions options;
        options.clock = [this] { return now; };
        options.encoder = std::make_shared<CCodeSetEncoder>(codeSet);
        options.flush = [this](int fd) { flushes.push_back(fd); };
        options.tempDirectory = dir.path();
        return options;
    }

    QTemporaryDir dir;
    QString logPath;
    std::time_t now = kMonday;
    std::vector<int> flushes;
};

TEST_F(WizardLogTest, FirstRunCopiesEarlyEntriesAndNextRunAppendsAfterAnEmptyLine) {
    QString firstTemp;
    {
        // Entries logged before Open go to the temporary file. Open copies them into the real
        // file, and the destructor at the end of this block deletes the temporary file.
        CWizardLog log(Options());
        firstTemp = log.TempPath();
        ASSERT_FALSE(firstTemp.isEmpty());
        log.SetEnabled(true);
        log.LogMessage(LogMessageId::RunBanner);
        log.WriteDate(now);
        log.LogMessage(LogMessageId::WizardStarting);
        log.LogMessage(LogMessageId::DataDirectoryIdentified, QStringLiteral("/var/tessel/"));
        log.Open(logPath);
        EXPECT_TRUE(log.IsFileOpen());
        // Moves the clock from 13:05:09 to 13:06:10, so only the entry after Open gets the later
        // stamp. The copied entries keep the stamps they were written with.
        now += 61;
        log.LogTextNumber(LogMessageId::LocaleIdentified, QStringLiteral("en_US"), 0);
    }
    // Each run starts with "\r\n", an empty line ahead of its first entry.
    const QByteArray firstRun =
        "\r\n" + Entry(QByteArray(69, '*')) + Entry("Monday December 07, 2026") +
        Entry("Starting the Check Corvane Tessel Certificate Store Wizard") +
        Entry("Data directory identified as '/var/tessel/'") +
        Entry("Supported locale identified as 'en_US' (index 0)", "13:06:10");
    EXPECT_EQ(ReadFileBytes(logPath), firstRun);
    EXPECT_FALSE(QFile::exists(firstTemp)) << "the temporary file is deleted at exit";

    {
        // The fixture's now is still 13:06:10 from the first run. The second run appends after its
        // own empty line and leaves the first run's bytes unchanged.
        CWizardLog log(Options());
        log.SetEnabled(true);
        log.LogMessage(LogMessageId::CancelPressed);
        log.Open(logPath);
        log.LogMessage(LogMessageId::CheckSeparator);
    }
    EXPECT_EQ(ReadFileBytes(logPath),
              firstRun + "\r\n" + Entry("Cancel button pressed, ending wizard", "13:06:10") +
                  Entry(QByteArray(69, '-'), "13:06:10"));
}

// The leading "\r\n" is written even when there are no early entries to copy.
TEST_F(WizardLogTest, RunWithoutEarlyEntriesStartsTheRealFileWithAnEmptyLine) {
    CWizardLog log(Options());
    log.SetEnabled(true);
    log.Open(logPath);
    log.LogMessage(LogMessageId::EnumeratingQmgrs);
    log.LogNumber(LogMessageId::QmgrTotal, 2);
    EXPECT_EQ(ReadFileBytes(logPath),
              "\r\n" + Entry("Enumerating queue managers") + Entry("Found a total of 2 qmgrs"));
}

// Without SetEnabled(true), neither the temporary file nor the real one gets any bytes, and
// nothing is flushed.
TEST_F(WizardLogTest, WritesNothingWhileDisabled) {
    CWizardLog log(Options());
    log.LogMessage(LogMessageId::RunBanner);
    log.Open(logPath);
    log.LogMessage(LogMessageId::WizardStarting);
    EXPECT_EQ(ReadFileBytes(logPath), QByteArray());
    EXPECT_TRUE(flushes.empty());
}

// A second Open of the already-open path must neither copy the early entries again nor start
// another empty line.
TEST_F(WizardLogTest, ReopeningTheOpenPathCopiesNothingAgain) {
    CWizardLog log(Options());
    log.SetEnabled(true);
    log.LogMessage(LogMessageId::EnumeratingQmgrs);
    log.Open(logPath);
    log.Open(logPath);
    log.LogMessage(LogMessageId::CheckingDuplicateStoreFile);
    EXPECT_EQ(ReadFileBytes(logPath), "\r\n" + Entry("Enumerating queue managers") +
                                          Entry("Checking for duplicate store file"));
}

// The flush counter counts entries and is not reset by Open. Entries 1 to 11 go to the temporary
// file, flushing at the 11th. Entries 12 to 15 also go there. Entries 16 to 21 go to the real
// file, and the 22nd triggers the second flush, on the real file's descriptor.
TEST_F(WizardLogTest, FlushesEveryEleventhEntryWithOneCounterForBothFiles) {
    CWizardLog log(Options());
    log.SetEnabled(true);
    for (int i = 0; i < 10; ++i) {
        log.LogMessage(LogMessageId::EnumeratingQmgrs);
    }
    EXPECT_TRUE(flushes.empty());
    log.LogMessage(LogMessageId::EnumeratingQmgrs);
    ASSERT_EQ(flushes.size(), 1u) << "the 11th entry flushes";

    // Four more into the temporary file, then seven into the real one: Open keeps the count.
    for (int i = 0; i < 4; ++i) {
        log.LogMessage(LogMessageId::EnumeratingQmgrs);
    }
    log.Open(logPath);
    for (int i = 0; i < 6; ++i) {
        log.LogMessage(LogMessageId::EnumeratingQmgrs);
    }
    EXPECT_EQ(flushes.size(), 1u);
    log.LogMessage(LogMessageId::EnumeratingQmgrs);
    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_NE(flushes[0], flushes[1]) << "first the temporary file, then the real one";
}

// For an unknown id only the stamp and its space are written, and the inserts are ignored, so each
// entry is "13:05:09 " plus the terminator.
TEST_F(WizardLogTest, UnknownMessageIdWritesTheTimeStampAlone) {
    CWizardLog log(Options());
    log.SetEnabled(true);
    log.Open(logPath);
    for (unsigned id : {999u, 1020u, 1125u, 4001u}) {
        log.LogMessage(static_cast<LogMessageId>(id), QStringLiteral("ignored"));
    }
    EXPECT_EQ(ReadFileBytes(logPath), "\r\n" + Entry("") + Entry("") + Entry("") + Entry(""));
}

TEST_F(WizardLogTest, WritersSubstituteTheirInserts) {
    struct Case {
        std::function<void(CWizardLog&)> write;
        QByteArray text;
    };
    // LogFlag writes TRUE or FALSE in capitals. LogNumber and LogNumbers write numbers in decimal,
    // negative values included.
    const std::vector<Case> cases{
        {[](CWizardLog& l) { l.LogFlag(LogMessageId::AddStoreFileResult, true); },
         "Attempt to add store file returning TRUE"},
        {[](CWizardLog& l) { l.LogFlag(LogMessageId::DuplicateStoreFileResult, false); },
         "Check for duplicate store file returning FALSE"},
        {[](CWizardLog& l) { l.LogNumber(LogMessageId::StoreFileNotValid, -7); },
         "Store file not valid, failed with rc -7"},
        {[](CWizardLog& l) { l.LogNumbers(LogMessageId::StoreFileNotChecked, 1, 84); },
         "Store file not checked because fTestAll set to 1 and existing state is 84"},
        {[](CWizardLog& l) { l.LogMessage(LogMessageId::QmgrFound, "QM1", "/srv/Qmgrs/QM1"); },
         "Qmgr 'QM1' found, directory '/srv/Qmgrs/QM1'"},
        // Inserts are copied as they are and never scanned for markers again.
        {[](CWizardLog& l) { l.LogMessage(LogMessageId::QmgrStoreFileValid, "%2", "it's %1"); },
         "Store file for qmgr '%2' ('it's %1') is valid"},
        {[](CWizardLog& l) { l.LogMessage(LogMessageId::CheckerStandardOutput, "line 1\nline 2"); },
         "Standard output:\nline 1\nline 2"},
        // A path or name cannot forge an entry or send an escape sequence; the checker's output
        // keeps its lines.
        {[](CWizardLog& l) {
             // In name and path inserts, each CR, LF and ESC becomes '?', so "\n\r\n" gives three
             // question marks. Checker output keeps its CR and LF but not its ESC.
             l.LogMessage(LogMessageId::QmgrFound, "QM\n\r\n13:05:09 forged", "/d\x1b[2J");
         },
         "Qmgr 'QM???13:05:09 forged' found, directory '/d?[2J'"},
        {[](CWizardLog& l) { l.LogMessage(LogMessageId::CheckerStandardError, "a\r\nb\x1b[31m"); },
         "Standard error:\na\r\nb?[31m"},
        // A marker without an insert stays as it is.
        {[](CWizardLog& l) { l.LogMessage(LogMessageId::AddingStoreFile, "/a.sto"); },
         "Adding store file '/a.sto' for qmgr '%2'"},
    };
    CWizardLog log(Options());
    log.SetEnabled(true);
    log.Open(logPath);
    QByteArray expected = "\r\n";
    for (const Case& c : cases) {
        c.write(log);
        expected += Entry(c.text);
    }
    EXPECT_EQ(ReadFileBytes(logPath), expected);
}

TEST_F(WizardLogTest, DateIsEnglishAndEmptyWhenTheTimeCannotBeConverted) {
    // Fails unless the de_DE.utf8 locale is installed. Under it, day and month names must still
    // come out in English.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.utf8"), nullptr);
    EXPECT_EQ(FormatLogDate(kMonday), "Monday December 07, 2026");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(FormatLogDate(0), "Thursday January 01, 1970");
    // The date is the user's local one: 13:05 UTC is already Tuesday fourteen hours east.
    ::setenv("TZ", "<+14>-14", 1);
    ::tzset();
    // POSIX TZ "<+14>-14" is fourteen hours east of UTC, so 13:05 UTC on Monday is 03:05 local
    // time on Tuesday.
    EXPECT_EQ(FormatLogDate(kMonday), "Tuesday December 08, 2026");
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    // The largest time_t cannot be converted to a calendar date, so the date text is empty.
    EXPECT_EQ(FormatLogDate(std::numeric_limits<std::time_t>::max()), "");
}

TEST_F(WizardLogTest, CharactersTheCodeSetCannotHoldBecomeQuestionMarks) {
    CWizardLog log(Options("ISO-8859-1"));
    log.SetEnabled(true);
    log.Open(logPath);
    // e acute fits, the euro sign does not, a surrogate pair is one character, a lone surrogate
    // is none.
    log.LogMessage(LogMessageId::RemovingStoreFile,
                   QString::fromUtf16(u"/caf\u00e9/\u20ac/\U0001F600/\xD800.sto"));
    // Under ISO-8859-1, é is written as the single byte 0xE9. The euro sign, the surrogate pair
    // and the lone surrogate each become one '?'.
    EXPECT_EQ(ReadFileBytes(logPath), "\r\n" + Entry("Removing store file '/caf\xe9/?/?/?.sto'"));
}

// 50000 lines of four characters each. Every line must come out as the six expected bytes, with
// the euro sign as '?'. This checks that a long output is written in full, not cut short.
TEST_F(WizardLogTest, DoubleByteCodeSetWritesLongTextsComplete) {
    CWizardLog log(Options("EUC-JP"));
    log.SetEnabled(true);
    log.Open(logPath);
    QString output;
    QByteArray expected;
    for (int i = 0; i < 50000; ++i) {
        output += QString::fromUtf16(u"\u65e5\u672c\u20ac\n");
        expected += "\xc6\xfc\xcb\xdc?\n";
    }
    log.LogMessage(LogMessageId::CheckerStandardOutput, output);
    EXPECT_EQ(ReadFileBytes(logPath), "\r\n" + Entry("Standard output:\n" + expected));
}

// The same encoder follows each setlocale call, so it reads the locale's code set when it encodes,
// not when it is constructed. Under the C locale both characters become '?'.
TEST_F(WizardLogTest, DefaultEncoderFollowsTheCurrentLocale) {
    CCodeSetEncoder encoder;
    const QString text = QString::fromUtf16(u"\u00e9\u20ac");
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.iso88591"), nullptr);
    EXPECT_EQ(encoder.Encode(text), "\xe9?");
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.utf8"), nullptr);
    EXPECT_EQ(encoder.Encode(text), "\xc3\xa9\xe2\x82\xac");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(encoder.Encode(text), "??");
}

// An encoder given a code set name that cannot be used keeps ASCII and replaces everything else
// with '?'.
TEST_F(WizardLogTest, UnknownCodeSetWritesAscii) {
    CCodeSetEncoder encoder("NO-SUCH-CODESET");
    EXPECT_EQ(encoder.Encode(QString::fromUtf16(u"a\u00e9b")), "a?b");
}

// Another handle holds an exclusive flock on the log. Open must give up instead of waiting, and
// every entry, including those logged after Open, stays in the temporary file.
TEST_F(WizardLogTest, LockedLogFileLeavesEntriesInTheTemporaryFile) {
    QFile other(logPath);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);

    CWizardLog log(Options());
    log.SetEnabled(true);
    log.LogMessage(LogMessageId::EnumeratingQmgrs);
    log.Open(logPath);
    EXPECT_FALSE(log.IsFileOpen());
    log.LogMessage(LogMessageId::QmgrTotal, QStringLiteral("0"));
    EXPECT_EQ(ReadFileBytes(logPath), QByteArray());
    EXPECT_EQ(ReadFileBytes(log.TempPath()),
              "\r\n" + Entry("Enumerating queue managers") + Entry("Found a total of 0 qmgrs"));
}

// Each case puts a non-regular file at the log's path: a link to a file, a link to nothing, a FIFO
// or a directory. Open must refuse all of them, and later entries stay in the temporary file.
TEST_F(WizardLogTest, LogThatIsNoRegularFileIsNotOpenedAndNothingIsWrittenThroughIt) {
    // What lies at the log's path, made by each case; "target" is a file that must stay as it is.
    const QString target = dir.filePath("target");
    const QByteArray targetBytes = "someone else's file\n";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"link to a file", [&] { ASSERT_TRUE(QFile::link(target, logPath)); }},
        {"link to nothing", [&] { ASSERT_TRUE(QFile::link(dir.filePath("absent"), logPath)); }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(logPath).constData(), 0600), 0); }},
        {"directory", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir("kvxprepw.txt")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The target is rewritten before each case, so a write through the link in any case
            // would show up as a change.
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(targetBytes);
        }
        c.make();
        CWizardLog log(Options());
        log.SetEnabled(true);
        log.LogMessage(LogMessageId::EnumeratingQmgrs);
        log.Open(logPath); // a FIFO without reader would block an open that waits
        EXPECT_FALSE(log.IsFileOpen());
        log.LogMessage(LogMessageId::QmgrTotal, QStringLiteral("0"));
        EXPECT_EQ(ReadFileBytes(target), targetBytes);
        // Opening through the dangling link must not create the file the link points to.
        EXPECT_FALSE(QFile::exists(dir.filePath("absent")));
        EXPECT_EQ(ReadFileBytes(log.TempPath()),
                  "\r\n" + Entry("Enumerating queue managers") + Entry("Found a total of 0 qmgrs"));
        // remove clears a link or FIFO and rmdir clears the directory. Each call simply fails for
        // the other kinds, so the next case starts with a free path.
        QFile::remove(logPath);
        QDir(dir.path()).rmdir("kvxprepw.txt");
    }
}

// Only the final directory component is a link here. Open must still refuse the path, and nothing
// may appear in the linked-to directory.
TEST_F(WizardLogTest, LogInADirectoryReachedThroughALinkIsNotOpened) {
    // The data directory's last component swapped for a link to another directory: the log is
    // neither made nor appended to there.
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    ASSERT_TRUE(QFile::link(elsewhere, dir.filePath("data")));
    CWizardLog log(Options());
    log.SetEnabled(true);
    log.LogMessage(LogMessageId::EnumeratingQmgrs);
    log.Open(dir.filePath("data/kvxprepw.txt"));
    EXPECT_FALSE(log.IsFileOpen());
    // Hidden and system entries are listed too, so that any file or FIFO created there would be
    // caught.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                        QDir::NoDotAndDotDot),
              QStringList());
}

// Opening a path whose directory does not exist fails. The log then keeps writing to the file it
// already had open, under the same path.
TEST_F(WizardLogTest, FailedOpenReturnsToTheEarlierLogFile) {
    CWizardLog log(Options());
    log.SetEnabled(true);
    log.Open(logPath);
    log.LogMessage(LogMessageId::EnumeratingQmgrs);
    log.Open(dir.filePath("missing/kvxprepw.txt"));
    EXPECT_TRUE(log.IsFileOpen());
    EXPECT_EQ(log.FilePath(), logPath);
    log.LogMessage(LogMessageId::CancelPressed);
    EXPECT_EQ(ReadFileBytes(logPath), "\r\n" + Entry("Enumerating queue managers") +
                                          Entry("Cancel button pressed, ending wizard"));
}

// A temporary directory that does not exist means no temporary file and an empty TempPath. Early
// entries are dropped, while the real file still begins with its empty line.
TEST_F(WizardLogTest, WithoutATemporaryFileEarlyEntriesAreLostAndLaterOnesKept) {
    WizardLogOptions options = Options();
    options.tempDirectory = dir.filePath("no-such-directory");
    CWizardLog log(options);
    EXPECT_TRUE(log.TempPath().isEmpty());
    log.SetEnabled(true);
    log.LogMessage(LogMessageId::RunBanner);
    log.Open(logPath);
    log.LogMessage(LogMessageId::WizardStarting);
    EXPECT_EQ(ReadFileBytes(logPath),
              "\r\n" + Entry("Starting the Check Corvane Tessel Certificate Store Wizard"));
}

} // namespace
} // namespace kvx::engine
