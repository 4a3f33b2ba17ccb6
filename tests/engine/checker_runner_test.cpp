// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/checker_runner.h"

#include "kvx/engine/store_entry.h"
#include "kvx/testsupport/ci.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace kvx::engine {
namespace {

// ---- StripExtension --------------------------------------------------------------------------

struct StripCase {
    // Used both as the generated test name and for printing a failing case.
    const char* name;
    QString path;
    QString expected;
};

// Lets gtest print a failing parameter by its name rather than as a byte dump.
void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.name;
}

class StripExtensionTest : public testing::TestWithParam<StripCase> {};

// kStoreExtension is UTF-16 data, hence fromUtf16.
TEST_P(StripExtensionTest, CutsOnlyAStoExtension) {
    EXPECT_EQ(StripExtension(GetParam().path, QString::fromUtf16(kStoreExtension)),
              GetParam().expected);
}

// Trailing blanks are trimmed first, even when no .sto follows; only a final ".sto" in any case is
// cut, so ".stox", a dot in a directory name and the first of two extensions all stay.
INSTANTIATE_TEST_SUITE_P(
    Paths, StripExtensionTest,
    testing::Values(StripCase{"LowerCase", "/srv/ssl/key.sto", "/srv/ssl/key"},
                    StripCase{"UpperCase", "/srv/ssl/key.STO", "/srv/ssl/key"},
                    StripCase{"MixedCase", "/srv/ssl/key.sTo", "/srv/ssl/key"},
                    StripCase{"TrailingBlankTrimmedFirst", "/srv/ssl/key.sto \t", "/srv/ssl/key"},
                    StripCase{"NoExtension", "/srv/ssl/key", "/srv/ssl/key"},
                    StripCase{"OtherExtensionTrimmed", "/srv/ssl/key.kdb  ", "/srv/ssl/key.kdb"},
                    StripCase{"LongerExtension", "/srv/ssl/key.stox", "/srv/ssl/key.stox"},
                    StripCase{"DotOnlyInDirectory", "/srv/my.dir/store", "/srv/my.dir/store"},
                    StripCase{"OnlyTheLastExtension", "/srv/a.sto.sto", "/srv/a.sto"},
                    StripCase{"ExtensionAlone", ".sto", ""}, StripCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<StripCase>& testCase) {
        // gtest allows only letters, digits and underscores in parameter names, and each case name
        // keeps to them.
        return std::string(testCase.param.name);
    });

TEST(CheckerCommandLine, QuotesCheckerPathAndStoreArgument) {
    // The directory is joined to the name as given, so it must end with '/'; an empty directory
    // leaves the bare name.
    EXPECT_EQ(FormatCheckerCommandLine("/opt/tessel/bin/", "/var/ssl/my key"),
              "\"/opt/tessel/bin/kvxchain\" \"/var/ssl/my key\"");
    EXPECT_EQ(FormatCheckerCommandLine("", "/k"), "\"kvxchain\" \"/k\"");
}

// ---- Exit status to state -------------------------------------------------------------------

TEST(StateFromExitCode, CheckerCodesGiveTheirStatesAndNoOtherStatusPassesForAResult) {
    struct Case {
        int status;
        int state;
        const char* why;
    };
    // The state is the status plus 10 unless that sum would be a state with a keyword: status 9
    // would give 19, SCHEDULED, so it becomes 1009 instead; statuses outside 0..255 give -2.
    const Case cases[] = {
        {0, 10, "PASSED"},
        {7, 17, "SOME_FAILURES"},
        {8, 18, "WIN_ERROR"},
        {9, 1009, "19 would be SCHEDULED: final, never checked again"},
        {17, 1017, "27 is a scheduling result"},
        {31, 1031, "41 is a ready scheduling result"},
        {36, 46, "no state at 46: status + 10 as designed"},
        {46, 1046, "56 is the scheduling result whose keyword ends in a pound sign"},
        {74, 1074, "84 would be MIGRATED"},
        {75, 1075, "85 is MIGRATE_FAILED"},
        {76, 86, "no state at 86"},
        {255, 265, "the largest status"},
        {-1, -2, "no process status"},
        {256, -2, "no process status"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(StateFromExitCode(c.status)), c.state) << c.why;

    // Statuses from 9 up map to states that are never ready, never final and have no keyword of
    // their own, so they are listed as UNKNOWN and shown as untested; 0, 7 and 8 are left out
    // because they map to real results.
    for (int status = 9; status <= 0xFF; ++status) {
        const StoreState state = StateFromExitCode(status);
        SCOPED_TRACE(status);
        EXPECT_FALSE(IsReady(state));
        EXPECT_FALSE(IsFinal(state));
        EXPECT_FALSE(HasKeyword(state));
        EXPECT_EQ(StateToKeyword(state), "UNKNOWN");
        EXPECT_EQ(DisplayOfState(state), (StateDisplay{UiStringId::StateUntested, 2}));
    }
}

// ---- DecodePipeText --------------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    const char* codeSet;
    QString expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodePipeTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodePipeTextTest, Decodes) {
    EXPECT_EQ(DecodePipeText(GetParam().bytes, GetParam().codeSet), GetParam().expected);
}

// A CR before CR LF and a lone CR each become a space; trailing blank lines and whitespace go,
// leading ones stay; an unknown code set is read as UTF-8; ESC, the C1 control U+009B, DEL and TAB
// each become '?', while CR LF line breaks stay.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodePipeTextTest,
    testing::Values(
        DecodeCase{"CrCrLfLeavesOneSpace", "a\r\r\nb\r\r\n", "UTF-8", "a \r\nb"},
        DecodeCase{"LoneCrBecomesSpace", "50%\r100%\rdone", "UTF-8", "50% 100% done"},
        DecodeCase{"TrailingBlankLinesRemoved", "line\r\n\r\n \t\v\f\n", "UTF-8", "line"},
        DecodeCase{"LeadingBlanksKept", "\r\n  x", "UTF-8", "\r\n  x"},
        DecodeCase{"Utf8", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "UTF-8",
                   QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80")},
        DecodeCase{"Latin1CodeSet", "caf\xe9", "ISO-8859-1", QString::fromUtf8("caf\xc3\xa9")},
        DecodeCase{"UnknownCodeSetReadsUtf8", "\xc3\xa9", "NO-SUCH-SET",
                   QString::fromUtf8("\xc3\xa9")},
        DecodeCase{"Empty", "", "UTF-8", ""},
        // An older checker prints names raw: escape sequences and C1 controls become '?'.
        DecodeCase{"ControlCharactersReplacedLineBreaksKept",
                   "'Evil\x1b[2J\xc2\x9b'\r\nnext\x7f\tend", "UTF-8", "'Evil?[2J?'\r\nnext??end"}),
    [](const testing::TestParamInfo<DecodeCase>& testCase) {
        // Same rule for names as in the StripExtension suite.
        return std::string(testCase.param.name);
    });

// ---- RunProcessCaptured against the fake checker ---------------------------------------------

// The wizard decodes in the code set of the user's locale; run these tests as a user of a UTF-8
// console would.
class RunProcessCapturedTest : public testing::Test {
protected:
    // The children inherit LC_ALL, so the fake prints, and the runner decodes, as a UTF-8 user
    // would; the old value is kept for TearDownTestSuite.
    static void SetUpTestSuite() {
        if (const char* lcAll = std::getenv("LC_ALL"))
            previousLcAll = lcAll;
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    static void TearDownTestSuite() {
        if (previousLcAll)
            setenv("LC_ALL", previousLcAll->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Every variable the fake reads is cleared, so no case inherits another's output, delay or
    // exit.
    void TearDown() override {
        for (const char* name : {"KVX_FAKE_STDOUT", "KVX_FAKE_STDERR", "KVX_FAKE_REPEAT",
                                 "KVX_FAKE_ARGS", "KVX_FAKE_EXIT", "KVX_FAKE_DELAY_MS"})
            unsetenv(name);
    }

    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static inline std::optional<std::string> previousLcAll;
    QTemporaryDir dir;
};

// One block of text with characters of one to four bytes in UTF-8, its length prime to the
// fake's chunk sizes so characters straddle every kind of buffer border.
QByteArray MixedUtf8Block(const char* tag) {
    QByteArray block;
    // 997 lines each ending in CR LF, which decoding keeps; the block ends in "tail", so the
    // trimming of trailing blank lines removes nothing and the decoded text equals the raw UTF-8.
    for (int line = 0; line < 997; ++line) {
        block += tag;
        block += QByteArray::number(line);
        block += " ascii \xc3\xa9\xc3\xa8 \xe2\x82\xac\xe6\x97\xa5\xe6\x9c\xac "
                 "\xf0\x9f\x98\x80\xf0\x9f\x94\x92 end\r\n";
    }
    block += "tail";
    return block;
}

TEST_F(RunProcessCapturedTest, ReadsMegabytesOnBothChannelsWholeAndExitStatus) {
    const QByteArray outBlock = MixedUtf8Block("out");
    const QByteArray errBlock = MixedUtf8Block("err");
    const int repeat = 30; // each channel well above 1 MB
    // Guards the megabyte claim in case the block is made shorter.
    ASSERT_GT(outBlock.size() * repeat, 1024 * 1024);
    setenv("KVX_FAKE_STDOUT", WriteFile("out", outBlock).toLocal8Bit().constData(), 1);
    setenv("KVX_FAKE_STDERR", WriteFile("err", errBlock).toLocal8Bit().constData(), 1);
    setenv("KVX_FAKE_REPEAT", std::to_string(repeat).c_str(), 1);
    // A non-zero status shows that the code comes back even though the run succeeded.
    setenv("KVX_FAKE_EXIT", "7", 1);

    int exitCode = -1;
    QString out, err;
    ASSERT_EQ(RunProcessCaptured(KVX_FAKE_CHECKER_PATH, {}, exitCode, out, err), RUNNER_OK);

    EXPECT_EQ(exitCode, 7);
    const QString expectedOut = QString::fromUtf8(outBlock.repeated(repeat));
    const QString expectedErr = QString::fromUtf8(errBlock.repeated(repeat));
    // Compare sizes first: a mismatch in megabytes of text is unreadable in the failure message.
    ASSERT_EQ(out.size(), expectedOut.size());
    ASSERT_EQ(err.size(), expectedErr.size());
    // EXPECT_TRUE keeps megabytes of text out of the failure message.
    EXPECT_TRUE(out == expectedOut);
    EXPECT_TRUE(err == expectedErr);
    // A replacement character would mean that a character split across read chunks had been
    // decoded in two pieces.
    EXPECT_FALSE(out.contains(QChar::ReplacementCharacter));
}

TEST_F(RunProcessCapturedTest, ExitStatusIsTheEightBitStatus) {
    for (const char* status : {"0", "8", "36", "255"}) {
        setenv("KVX_FAKE_EXIT", status, 1);
        int exitCode = -1;
        // The outputs start non-empty and come back empty, so a successful run overwrites them
        // even when nothing was printed.
        QString out = "old", err = "old";
        ASSERT_EQ(RunProcessCaptured(KVX_FAKE_CHECKER_PATH, {}, exitCode, out, err), RUNNER_OK);
        EXPECT_EQ(exitCode, std::atoi(status));
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
    }
}

// A missing program and a file without execute permission fail to start, while death by a signal
// gives no exit code; each failure leaves all three out parameters alone, including output the
// fake printed before it died.
TEST_F(RunProcessCapturedTest, FailuresLeaveOutParametersUnchanged) {
    struct Case {
        const char* name;
        QString program;
        const char* exit;
        int expected;
    };
    const Case cases[] = {
        {"missing program", dir.filePath("no-such-checker"), "0", RUNNER_START_FAILED},
        {"not executable", WriteFile("plain-file", "#!/bin/sh\n"), "0", RUNNER_START_FAILED},
        {"killed by SIGKILL", KVX_FAKE_CHECKER_PATH, "signal:9", RUNNER_NO_EXIT_CODE},
        {"aborted", KVX_FAKE_CHECKER_PATH, "signal:6", RUNNER_NO_EXIT_CODE},
    };
    setenv("KVX_FAKE_STDOUT", WriteFile("out", "printed before dying\n").toLocal8Bit().constData(),
           1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("KVX_FAKE_EXIT", c.exit, 1);
        int exitCode = 42;
        QString out = "previous out", err = "previous err";
        EXPECT_EQ(RunProcessCaptured(c.program, {}, exitCode, out, err), c.expected);
        EXPECT_EQ(exitCode, 42);
        EXPECT_EQ(out, "previous out");
        EXPECT_EQ(err, "previous err");
    }
}

// The window's wait: a checker that takes its time does not stop the thread's timers.
TEST_F(RunProcessCapturedTest, WaitingInTheEventLoopLetsTimersFire) {
    // The timer needs a QCoreApplication; argc and argv must outlive it, which they do in this
    // scope.
    int argc = 1;
    char name[] = "engine_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    // A 400 ms run against a 20 ms timer gives room for many ticks if the wait processes events.
    setenv("KVX_FAKE_DELAY_MS", "400", 1);
    setenv("KVX_FAKE_STDOUT", WriteFile("out", "done\n").toLocal8Bit().constData(), 1);
    setenv("KVX_FAKE_EXIT", "7", 1);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);

    int exitCode = -1;
    QString out, err;
    // The wait processes events, and the default token never asks for a stop.
    ASSERT_EQ(RunProcessCaptured(KVX_FAKE_CHECKER_PATH, {}, exitCode, out, err, {},
                                 CheckerWait{true, {}}),
              RUNNER_OK);
    EXPECT_EQ(exitCode, 7);
    EXPECT_EQ(out, "done");
    EXPECT_GT(ticks, 0);
}

// A stop ends the checker there and then, whichever way the run waits (a timer can only stop it
// when the wait lets timers fire); a run stopped before it starts starts nothing. Out parameters
// stay as they were.
TEST_F(RunProcessCapturedTest, AStopEndsTheRunningChecker) {
    int argc = 1;
    char name[] = "engine_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    // The fake records its invocation in this file, so its absence shows that no process was
    // started.
    const QString argsFile = dir.filePath("args");
    setenv("KVX_FAKE_ARGS", argsFile.toLocal8Bit().constData(), 1);
    setenv("KVX_FAKE_DELAY_MS", "20000", 1);
    enum class From { Timer, OtherThread, BeforeStart };
    const struct {
        const char* name;
        bool processEvents;
        From from;
    } cases[] = {
        {"event loop, stopped by a timer", true, From::Timer},
        {"blocking, stopped from another thread", false, From::OtherThread},
        {"stopped before the start", true, From::BeforeStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed so a file left by an earlier case cannot hide the start that did not happen.
        QFile::remove(argsFile);
        std::stop_source stop;
        // Declared after stop, so it is joined before stop is destroyed; its lambda holds stop by
        // reference.
        std::jthread other;
        // A single-shot timer fires only while the event loop runs, which is why this case uses
        // the event-processing wait.
        if (c.from == From::Timer)
            QTimer::singleShot(100, [&stop] { stop.request_stop(); });
        else if (c.from == From::OtherThread)
            other = std::jthread([&stop] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                stop.request_stop();
            });
        else
            stop.request_stop();

        QElapsedTimer elapsed;
        elapsed.start();
        int exitCode = 42;
        QString out = "previous out", err = "previous err";
        EXPECT_EQ(RunProcessCaptured(KVX_FAKE_CHECKER_PATH, {}, exitCode, out, err, {},
                                     CheckerWait{c.processEvents, stop.get_token()}),
                  RUNNER_STOPPED);
        // Far below the checker's 20 s: it was ended, not waited for.
        EXPECT_LT(elapsed.elapsed(), 10000);
        EXPECT_EQ(exitCode, 42);
        EXPECT_EQ(out, "previous out");
        EXPECT_EQ(err, "previous err");
        if (c.from == From::BeforeStart) {
            EXPECT_FALSE(QFile::exists(argsFile));
        }
    }
}

// ---- RunChecker ------------------------------------------------------------------------------

class RunCheckerTest : public RunProcessCapturedTest {
protected:
    // The directories end with '/' because the runner joins the directory and the checker name
    // directly; every run records its invocation in argsFile.
    void SetUp() override {
        RunProcessCapturedTest::SetUp();
        moduleDir = dir.filePath("module") + '/';
        installBinDir = dir.filePath("install/bin") + '/';
        std::filesystem::create_directories(moduleDir.toStdString());
        std::filesystem::create_directories(installBinDir.toStdString());
        argsFile = dir.filePath("args");
        setenv("KVX_FAKE_ARGS", argsFile.toLocal8Bit().constData(), 1);
    }

    // copy_file throws if the target already exists, so a test that installs twice must remove the
    // old copy first.
    static void InstallChecker(const QString& directory) {
        std::filesystem::copy_file(KVX_FAKE_CHECKER_PATH, (directory + "kvxchain").toStdString());
    }

    // Sets both checker directories directly; with fCheckerInInstall false, the module directory
    // is used.
    std::unique_ptr<CStoreEntry> MakeEntry(const QString& storePath,
                                           const StoreEntryContext& context = {}) {
        auto entry = std::make_unique<CStoreEntry>(context, CStoreEntry::ClientStore{storePath});
        entry->moduleDir = moduleDir;
        entry->installBinDir = installBinDir;
        entry->fCheckerInInstall = false;
        return entry;
    }

    // What the fake recorded: program as invoked, argument count, arguments.
    std::vector<std::string> RecordedInvocation() const {
        std::ifstream in(argsFile.toStdString(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::vector<std::string> fields;
        std::string::size_type start = 0;
        for (auto end = bytes.find('\0'); end != std::string::npos;
             start = end + 1, end = bytes.find('\0', start))
            fields.push_back(bytes.substr(start, end - start));
        return fields;
    }

    QString moduleDir;
    QString installBinDir;
    QString argsFile;
};

TEST_F(RunCheckerTest, StorePathReachesTheCheckerAsOneArgumentAndRunsNothing) {
    InstallChecker(moduleDir);
    const QString d = dir.path();
    const QString mark = dir.filePath("MARK");
    // Each path holds shell syntax, quotes or a line break; if any shell ran it, MARK would appear
    // in the temporary or the current directory.
    const QString paths[] = {
        d + "/with space/key.sto",
        d + "/$(touch " + mark + ").sto",
        d + "/`touch " + mark + "`.sto",
        d + "/a;touch " + mark + ";b.STO",
        d + "/a\" \"b.sto",
        d + "/it's.sto",
        d + "/line\ntouch " + mark + "\n.sto",
        d + "/a|touch " + mark + "&>" + mark + ".sto",
        d + "/%1 %PATH% * ?.sto",
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        auto entry = MakeEntry(path);
        ASSERT_EQ(RunChecker(*entry), RUNNER_OK);
        // Drops the four characters of ".sto" or ".STO", which every path here ends with.
        const QString argument = path.left(path.size() - 4);
        EXPECT_EQ(RecordedInvocation(),
                  (std::vector<std::string>{(moduleDir + "kvxchain").toStdString(), "1",
                                            argument.toStdString()}));
        EXPECT_EQ(entry->GetCommandLine(), '"' + moduleDir + "kvxchain\" \"" + argument + '"');
        EXPECT_FALSE(QFile::exists(mark));
        EXPECT_FALSE(QFile::exists("MARK"));
    }
}

// With a checker in both places, fCheckerInInstall alone chooses between the install bin directory
// and the module directory.
TEST_F(RunCheckerTest, UsesTheInstalledCheckerOnlyWhenItIsThere) {
    InstallChecker(moduleDir);
    InstallChecker(installBinDir);
    for (const bool inInstall : {true, false}) {
        SCOPED_TRACE(inInstall);
        auto entry = MakeEntry("/srv/key.sto");
        entry->fCheckerInInstall = inInstall;
        const QString expectedDir = inInstall ? installBinDir : moduleDir;
        ASSERT_EQ(RunChecker(*entry), RUNNER_OK);
        EXPECT_EQ(RecordedInvocation().at(0), (expectedDir + "kvxchain").toStdString());
        EXPECT_EQ(entry->GetCommandLine(), '"' + expectedDir + "kvxchain\" \"/srv/key\"");
    }
}

TEST_F(RunCheckerTest, ExitStatusBecomesItsState) {
    InstallChecker(moduleDir);
    setenv("KVX_FAKE_STDOUT", WriteFile("out", "checker says\r\n\r\n").toLocal8Bit().constData(),
           1);
    // Each status gives the state that StateFromExitCode maps it to, from 0 giving 10 to 74 giving
    // 1074.
    const std::pair<const char*, int> cases[] = {{"0", 10},  {"7", 17},   {"8", 18},
                                                 {"36", 46}, {"9", 1009}, {"74", 1074}};
    for (const auto& [status, state] : cases) {
        SCOPED_TRACE(status);
        setenv("KVX_FAKE_EXIT", status, 1);
        // A fresh entry for each case, so no state or flag carries over from the previous one.
        auto entry = MakeEntry("/srv/key.sto");
        ASSERT_EQ(RunChecker(*entry), RUNNER_OK);
        EXPECT_EQ(static_cast<int>(entry->state), state);
        EXPECT_EQ(entry->GetExitCode(), std::atoi(status));
        EXPECT_EQ(entry->flags, kEntryCreated | kEntryChecked);
        // The trailing CR LF pairs are trimmed on decoding.
        EXPECT_EQ(entry->GetStdOutText(), "checker says");
        EXPECT_EQ(entry->GetStdErrText(), "");
    }
}

TEST_F(RunCheckerTest, OutputIsDecodedInTheUserLocaleCodeSetWhateverLocaleIsCurrent) {
    // A user of an ISO 8859-1 locale; locale selection then makes a UTF-8 locale current for the
    // wizard's thread, as it does when only the language's UTF-8 locale is installed.
    setenv("LC_ALL", "de_DE.ISO-8859-1", 1);
    // Both locales are probed; if either is missing, LC_ALL is put back before skipping, because
    // the skip leaves the test at once.
    const locale_t latin1 =
        ::newlocale(LC_ALL_MASK, "de_DE.ISO-8859-1", static_cast<locale_t>(nullptr));
    const locale_t utf8 = ::newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (latin1 == static_cast<locale_t>(nullptr) || utf8 == static_cast<locale_t>(nullptr)) {
        setenv("LC_ALL", "C.UTF-8", 1);
        KVX_SKIP_OUTSIDE_CI("needs the locales de_DE.ISO-8859-1 and C.UTF-8");
    }
    ::freelocale(latin1);
    // The code set is taken from the environment here, as at start-up, before the thread's locale
    // is changed.
    const StoreEntryContext atStartUp = StoreEntryContext::ForCurrentProcess(nullptr);
    EXPECT_EQ(atStartUp.checkerCodeSet, "ISO-8859-1");

    InstallChecker(moduleDir);
    setenv("KVX_FAKE_STDOUT",
           WriteFile("out", "Zertifikat f\xfcr M\xfcller\n").toLocal8Bit().constData(), 1);
    setenv("KVX_FAKE_STDERR", WriteFile("err", "\xe9t\xe9").toLocal8Bit().constData(), 1);
    // uselocale returns the thread's previous locale, which is restored right after the run and
    // before any assertion, so a failure cannot leave the thread in the UTF-8 locale.
    const locale_t previous = ::uselocale(utf8);
    auto entry = MakeEntry("/srv/key.sto", atStartUp);
    const int result = RunChecker(*entry);
    ::uselocale(previous);
    ::freelocale(utf8);
    setenv("LC_ALL", "C.UTF-8", 1);

    ASSERT_EQ(result, RUNNER_OK);
    // 0xFC is ü in ISO 8859-1, decoded with the code set taken at start-up even though a UTF-8
    // locale was current during the run.
    EXPECT_EQ(entry->GetStdOutText(), QString::fromUtf8("Zertifikat f\xc3\xbcr M\xc3\xbcller"));
    EXPECT_EQ(entry->GetStdErrText(), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
}

TEST_F(RunCheckerTest, FailedRunKeepsStateFlagsAndEarlierOutput) {
    struct Case {
        const char* name;
        bool installed;
        const char* exit;
        int expected;
    };
    const Case cases[] = {
        {"checker missing", false, "0", RUNNER_START_FAILED},
        {"checker killed", true, "signal:9", RUNNER_NO_EXIT_CODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Remove first, because copy_file would throw on an existing file; for the missing case
        // this leaves no checker at all.
        std::filesystem::remove((moduleDir + "kvxchain").toStdString());
        if (c.installed)
            InstallChecker(moduleDir);
        setenv("KVX_FAKE_EXIT", c.exit, 1);
        auto entry = MakeEntry("/srv/key.sto");
        // Earlier results are planted so the test can show a failed run keeps them.
        entry->state = StoreState::SOME_FAILURES;
        entry->exitCode = 7;
        entry->stdOutText = "earlier output";
        EXPECT_EQ(RunChecker(*entry), c.expected);
        EXPECT_EQ(entry->state, StoreState::SOME_FAILURES);
        EXPECT_EQ(entry->flags, kEntryCreated);
        EXPECT_EQ(entry->GetExitCode(), 7);
        EXPECT_EQ(entry->GetStdOutText(), "earlier output");
        // The command line is recorded before the start, so the log and the details show it.
        EXPECT_EQ(entry->GetCommandLine(), '"' + moduleDir + "kvxchain\" \"/srv/key\"");
    }
}

} // namespace
} // namespace kvx::engine
