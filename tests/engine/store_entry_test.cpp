// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/store_entry.h"

#include "kvx/registry/registry.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace kvx::engine {
namespace {

// A registry holding string values of one key.
class FakeRegistry final : public kvx::registry::Registry {
public:
    // String values of the key kCurrentVersionKey only; a test edits this map between
    // constructions to change what an entry's Reset finds.
    std::map<std::string, std::string> currentVersion;

    // Any other key path, or a value name not in the map, reads as absent.
    std::optional<std::string> readString(std::string_view keyPath,
                                          std::string_view valueName) const override {
        if (keyPath != kCurrentVersionKey) {
            return std::nullopt;
        }
        const auto it = currentVersion.find(std::string(valueName));
        return it == currentVersion.end() ? std::nullopt : std::optional(it->second);
    }
    // Every key reads as having no subkeys.
    std::vector<std::string> subkeys(std::string_view) const override { return {}; }
};

// ---- States and keywords ----------------------------------------------------------------------

struct StateRowCase {
    StoreState state;
    const char16_t* keyword;
    bool ready;
    bool final;
    UiStringId textId;
};

// Prints the numeric state, because the case has no name field.
void PrintTo(const StateRowCase& c, std::ostream* os) {
    *os << static_cast<int>(c.state);
}

class StoreStateRowTest : public testing::TestWithParam<StateRowCase> {};

// For each state that has a keyword, checks the keyword round trip, IsReady, IsFinal, and
// DisplayOfState, whose second member is 1 for a ready state and 2 otherwise.
TEST_P(StoreStateRowTest, KeywordRoundTripsAndClassifies) {
    const StateRowCase& row = GetParam();
    const QString keyword = QString::fromUtf16(row.keyword);
    EXPECT_EQ(StateToKeyword(row.state), keyword);
    EXPECT_EQ(KeywordToState(keyword), row.state);
    EXPECT_EQ(IsReady(row.state), row.ready);
    EXPECT_EQ(IsFinal(row.state), row.final);
    // For example, KVXMOVEC_SCH_LOAD_LIBRARY is ready and must give {StateReady, 1}, while
    // MIGRATE_FAILED is not ready and must give {StateUntested, 2}.
    EXPECT_EQ(DisplayOfState(row.state), (StateDisplay{row.textId, row.ready ? 1 : 2}));
}

// Only SCHEDULED and MIGRATED are both ready and final. The keyword of KVXMOVEC_SCH_USAGE ends in
// a pound sign in place of E, and this exact spelling is what is written and accepted.
INSTANTIATE_TEST_SUITE_P(
    AllStates, StoreStateRowTest,
    testing::Values(
        StateRowCase{StoreState::PASSED, u"PASSED", true, false, UiStringId::StateReady},
        StateRowCase{StoreState::KVXCHAIN_USAGE, u"KVXCHAIN_USAGE", false, false,
                     UiStringId::StateCommandError},
        StateRowCase{StoreState::USER_NOT_AUTHORIZED, u"USER_NOT_AUTHORIZED", false, false,
                     UiStringId::StateNotAuthorized},
        StateRowCase{StoreState::FILE_NOT_FOUND, u"FILE_NOT_FOUND", false, false,
                     UiStringId::StateFileNotFound},
        StateRowCase{StoreState::EMPTY_FILE, u"EMPTY_FILE", false, false,
                     UiStringId::StateFileEmpty},
        StateRowCase{StoreState::OPEN_STORE, u"OPEN_STORE", false, false,
                     UiStringId::StateFileOpenError},
        StateRowCase{StoreState::NO_MEMORY, u"NO_MEMORY", false, false, UiStringId::StateNoMemory},
        StateRowCase{StoreState::SOME_FAILURES, u"SOME_FAILURES", false, false,
                     UiStringId::StateChainIncomplete},
        StateRowCase{StoreState::WIN_ERROR, u"WIN_ERROR", false, false,
                     UiStringId::StateSystemError},
        StateRowCase{StoreState::SCHEDULED, u"SCHEDULED", true, true, UiStringId::StateReady},
        StateRowCase{StoreState::KVXMOVEC_SCH_DUPLICATE_REG_ENTRY,
                     u"KVXMOVEC_SCH_DUPLICATE_REG_ENTRY", false, false, UiStringId::StateUntested},
        StateRowCase{StoreState::KVXMOVEC_SCH_EMPTY_FILE, u"KVXMOVEC_SCH_EMPTY_FILE", false, false,
                     UiStringId::StateUntested},
        StateRowCase{StoreState::KVXMOVEC_SCH_FILE_NOT_FOUND, u"KVXMOVEC_SCH_FILE_NOT_FOUND", false,
                     false, UiStringId::StateUntested},
        StateRowCase{StoreState::KVXMOVEC_SCH_LOAD_LIBRARY, u"KVXMOVEC_SCH_LOAD_LIBRARY", true,
                     false, UiStringId::StateReady},
        StateRowCase{StoreState::KVXMOVEC_SCH_NO_MEMORY, u"KVXMOVEC_SCH_NO_MEMORY", true, false,
                     UiStringId::StateReady},
        StateRowCase{StoreState::KVXMOVEC_SCH_USER_NOT_AUTHORIZED,
                     u"KVXMOVEC_SCH_USER_NOT_AUTHORIZED", true, false, UiStringId::StateReady},
        StateRowCase{StoreState::KVXMOVEC_SCH_WIN_ERROR, u"KVXMOVEC_SCH_WIN_ERROR", true, false,
                     UiStringId::StateReady},
        StateRowCase{StoreState::KVXMOVEC_SCH_REGISTRY_ERROR, u"KVXMOVEC_SCH_REGISTRY_ERROR", true,
                     false, UiStringId::StateReady},
        StateRowCase{StoreState::KVXMOVEC_SCH_USAGE, u"KVXMOVEC_SCH_USAG\u00A3", true, false,
                     UiStringId::StateReady},
        StateRowCase{StoreState::KVXMOVEC_SCH_QMGR_NAME_ERROR, u"KVXMOVEC_SCH_QMGR_NAME_ERROR",
                     false, false, UiStringId::StateUntested},
        StateRowCase{StoreState::KVXMOVEC_SCH_UNEXPECTED_SYSTEM_RC,
                     u"KVXMOVEC_SCH_UNEXPECTED_SYSTEM_RC", true, false, UiStringId::StateReady},
        StateRowCase{StoreState::SCHEDULE_FAILED, u"SCHEDULE_FAILED", false, false,
                     UiStringId::StateUntested},
        StateRowCase{StoreState::MIGRATED, u"MIGRATED", true, true, UiStringId::StateReady},
        StateRowCase{StoreState::MIGRATE_FAILED, u"MIGRATE_FAILED", false, false,
                     UiStringId::StateUntested}),
    [](const testing::TestParamInfo<StateRowCase>& testCase) {
        // The state's integer forms the test name, since states have no name field here.
        return "State" + std::to_string(static_cast<int>(testCase.param.state));
    });

// Matching is exact: a lower-case keyword, surrounding spaces, "UNKNOWN" itself, an empty string,
// the spelling with E, the shorter spelling and a doubled pound sign all give UNKNOWN.
TEST(StoreStateTest, UnrecognisedKeywordsGiveUnknown) {
    for (const char16_t* keyword :
         {u"UNKNOWN", u"passed", u" PASSED", u"PASSED ", u"", u"KVXMOVEC_SCH_USAGE",
          u"KVXMOVEC_SCH_USAG", u"KVXMOVEC_SCH_USAG\u00A3\u00A3"}) {
        EXPECT_EQ(KeywordToState(QString::fromUtf16(keyword)), StoreState::UNKNOWN)
            << QString::fromUtf16(keyword).toStdString();
    }
}

TEST(StoreStateTest, StatesWithoutKeywordWriteUnknownAndShowUntested) {
    // UNKNOWN itself, and states made from checker exit codes beyond 8.
    for (int value : {-1, 9, 20, 46, 265}) {
        // Casting an integer that no keyword row uses yields a state that has no keyword.
        const auto state = static_cast<StoreState>(value);
        EXPECT_EQ(StateToKeyword(state), "UNKNOWN") << value;
        EXPECT_FALSE(IsReady(state)) << value;
        // Such a state is shown as untested, with display code 2 like every other state that is
        // not ready.
        EXPECT_EQ(DisplayOfState(state), (StateDisplay{UiStringId::StateUntested, 2})) << value;
    }
}

// ---- Entries ---------------------------------------------------------------------------------

class StoreEntryTest : public testing::Test {
protected:
    // Every test starts from this executable path and the fake registry; a test may change context
    // before building an entry, because entries read it when they are constructed or reset.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context.executablePath = "/opt/tessel/wizard/kvxprepw";
        context.registry = &registry;
    }
    // These helpers pick one of the three constructor forms by the tag type they pass.
    CStoreEntry ForQmgr(const QString& name, const QString& directory) {
        return CStoreEntry(context, CStoreEntry::QueueManager{name, directory});
    }
    CStoreEntry ForClient(const QString& path) {
        return CStoreEntry(context, CStoreEntry::ClientStore{path});
    }
    CStoreEntry FromLine(const QString& line) {
        return CStoreEntry(context, CStoreEntry::ListFileLine{line});
    }

    // Scratch directory that the tests use as an install directory.
    QTemporaryDir dir;
    FakeRegistry registry;
    StoreEntryContext context;
};

TEST_F(StoreEntryTest, NewEntriesStartFromTheResetValues) {
    const CStoreEntry entry = ForClient("/stores/client.sto");
    // "-" stands for "no queue manager" in this field.
    EXPECT_EQ(entry.qmgrName, "-");
    EXPECT_EQ(entry.storePath, "/stores/client.sto");
    EXPECT_EQ(entry.defaultStorePath, "");
    EXPECT_EQ(entry.state, StoreState::UNKNOWN);
    EXPECT_EQ(entry.flags, kEntryCreated);
    EXPECT_EQ(entry.GetExitCode(), 0);
    EXPECT_TRUE(entry.GetCommandLine().isEmpty());
    EXPECT_TRUE(entry.GetStdOutText().isEmpty());
    EXPECT_TRUE(entry.GetStdErrText().isEmpty());
    // The directory part of the executable path, keeping its trailing slash.
    EXPECT_EQ(entry.moduleDir, "/opt/tessel/wizard/");
    // Empty because the fake registry has no FilePath value yet.
    EXPECT_EQ(entry.installBinDir, "");
    EXPECT_FALSE(entry.fCheckerInInstall);
}

TEST_F(StoreEntryTest, QueueManagerEntryProposesKeyStoInItsSslDirectory) {
    const CStoreEntry entry = ForQmgr("QM!A", "/srv/data/Qmgrs/QM!A");
    EXPECT_EQ(entry.qmgrName, "QM!A");
    // For a queue manager entry, "-" stands for "no store path chosen".
    EXPECT_EQ(entry.storePath, "-");
    EXPECT_EQ(entry.defaultStorePath, "/srv/data/Qmgrs/QM!A/ssl/key.sto");
    // An empty directory leaves only "/ssl/key.sto".
    EXPECT_EQ(ForQmgr("QM2", "").defaultStorePath, "/ssl/key.sto");
}

// installBinDir is FilePath + "/bin/" whenever the registry has FilePath, but fCheckerInInstall
// also needs a file named bin/kvxchain. A bin directory that holds only kvxchain.d is not enough.
TEST_F(StoreEntryTest, ResetFindsTheInstalledChecker) {
    registry.currentVersion["FilePath"] = dir.path().toStdString();
    EXPECT_EQ(ForClient("").installBinDir, dir.path() + "/bin/");
    EXPECT_FALSE(ForClient("").fCheckerInInstall) << "bin directory without the checker";

    ASSERT_TRUE(QDir(dir.path()).mkpath("bin/kvxchain.d"));
    EXPECT_FALSE(ForClient("").fCheckerInInstall);
    QFile checker(dir.filePath("bin/kvxchain"));
    ASSERT_TRUE(checker.open(QIODevice::WriteOnly));
    checker.close();
    EXPECT_TRUE(ForClient("").fCheckerInInstall);

    // An entry reset later sees the registry and the file system as they are then.
    CStoreEntry entry = ForClient("");
    // Reset reads the registry again, so clearing it here changes what the next Reset finds.
    registry.currentVersion.clear();
    entry.Reset();
    EXPECT_EQ(entry.installBinDir, "");
    EXPECT_FALSE(entry.fCheckerInInstall);
}

// A path with no directory gives "" and a root path gives "/". A null registry is accepted and
// leaves installBinDir empty.
TEST_F(StoreEntryTest, ModuleDirectoryKeepsItsSlashOrIsEmpty) {
    context.executablePath = "kvxprepw";
    EXPECT_EQ(ForClient("").moduleDir, "");
    context.executablePath = "/kvxprepw";
    EXPECT_EQ(ForClient("").moduleDir, "/");
    context.registry = nullptr;
    context.executablePath.clear();
    const CStoreEntry entry = ForClient("");
    EXPECT_EQ(entry.moduleDir, "");
    EXPECT_EQ(entry.installBinDir, "");
}

TEST_F(StoreEntryTest, CurrentProcessContextNamesThisProgram) {
    int argc = 1;
    // QCoreApplication needs argc and argv to stay valid while it exists, so both are locals
    // declared before it.
    char name[] = "engine_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const StoreEntryContext self = StoreEntryContext::ForCurrentProcess(nullptr);
    const QFileInfo program(self.executablePath);
    // The expected path must be absolute and name an existing executable file.
    EXPECT_TRUE(program.isAbsolute() && program.isFile() && program.isExecutable())
        << self.executablePath.toStdString();
}

// A list-file line and the entry fields it must produce.
struct LineCase {
    const char* name;
    const char16_t* line;
    StoreState state;
    const char16_t* storePath;
    const char16_t* qmgrName;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreEntryLineTest : public StoreEntryTest, public testing::WithParamInterface<LineCase> {};

// Fields are split at each comma and empty fields are dropped. The first three remaining fields
// are the keyword, the path and the name; a missing one stays "-" and any extra is ignored.
// Nothing is trimmed.
TEST_P(StoreEntryLineTest, ParsesFieldsBetweenCommas) {
    const LineCase& c = GetParam();
    const CStoreEntry entry = FromLine(QString::fromUtf16(c.line));
    EXPECT_EQ(entry.state, c.state);
    EXPECT_EQ(entry.storePath, QString::fromUtf16(c.storePath));
    EXPECT_EQ(entry.qmgrName, QString::fromUtf16(c.qmgrName));
    EXPECT_EQ(entry.defaultStorePath, "");
    EXPECT_EQ(entry.flags, kEntryCreated);
}

// Because empty fields are dropped, "PASSED,,QM1" puts QM1 in the path and leaves the name "-". A
// comma inside a path splits it into two fields, so such a path cannot be read back.
INSTANTIATE_TEST_SUITE_P(
    Lines, StoreEntryLineTest,
    testing::Values(LineCase{"QueueManager", u"PASSED,/stores/a.sto,QM1", StoreState::PASSED,
                             u"/stores/a.sto", u"QM1"},
                    LineCase{"Client", u"SOME_FAILURES,/c/client.sto,-", StoreState::SOME_FAILURES,
                             u"/c/client.sto", u"-"},
                    LineCase{"NoSsl", u"UNKNOWN,-,QM1", StoreState::UNKNOWN, u"-", u"QM1"},
                    LineCase{"EmptyFieldSkipped", u"PASSED,,QM1", StoreState::PASSED, u"QM1", u"-"},
                    LineCase{"LeadingAndTrailingCommas", u",,MIGRATED,/m.sto,,QM2,,",
                             StoreState::MIGRATED, u"/m.sto", u"QM2"},
                    LineCase{"KeywordOnly", u"SCHEDULED", StoreState::SCHEDULED, u"-", u"-"},
                    LineCase{"Empty", u"", StoreState::UNKNOWN, u"-", u"-"},
                    LineCase{"ExtraFieldsIgnored", u"PASSED,/a.sto,-,extra", StoreState::PASSED,
                             u"/a.sto", u"-"},
                    LineCase{"CommaInPathSplits", u"PASSED,/my,dir/a.sto,-", StoreState::PASSED,
                             u"/my", u"dir/a.sto"},
                    LineCase{"NothingTrimmed", u"PASSED, /a.sto ,QM1\t", StoreState::PASSED,
                             u" /a.sto ", u"QM1\t"},
                    LineCase{"LowerCaseKeyword", u"passed,/a.sto,-", StoreState::UNKNOWN, u"/a.sto",
                             u"-"},
                    LineCase{"PoundKeyword", u"KVXMOVEC_SCH_USAG\u00A3,/a.sto,QM3",
                             StoreState::KVXMOVEC_SCH_USAGE, u"/a.sto", u"QM3"},
                    LineCase{"SpelledWithE", u"KVXMOVEC_SCH_USAGE,/a.sto,QM3", StoreState::UNKNOWN,
                             u"/a.sto", u"QM3"}),
    [](const testing::TestParamInfo<LineCase>& testCase) {
        return std::string(testCase.param.name);
    });

// WriteLine writes keyword, path and name separated by commas, one byte per character, ending in
// CR LF. A state without a keyword is written as UNKNOWN.
TEST_F(StoreEntryTest, WriteLineAppendsEightBitBytesWithCrLf) {
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    CStoreEntry usage =
        FromLine(QString::fromUtf16(u"KVXMOVEC_SCH_USAG\u00A3,/st\u00f6re.sto,QM1"));
    CStoreEntry unknown = ForClient("/x.sto");
    // A state value with no keyword row.
    unknown.state = static_cast<StoreState>(46);
    EXPECT_TRUE(usage.WriteLine(file));
    EXPECT_TRUE(unknown.WriteLine(file));
    // The pound sign and the ö become the single bytes 0xA3 and 0xF6.
    EXPECT_EQ(file.data(), "KVXMOVEC_SCH_USAG\xa3,/st\xf6re.sto,QM1\r\nUNKNOWN,/x.sto,-\r\n");
}

// RecordProblem names the entry's field problem. WriteLine refuses any entry that has one and
// writes nothing, so the file never holds a line that reads back differently.
TEST_F(StoreEntryTest, WriteLineRefusesAnEntryWhoseLineWouldReadBackAsAnotherAndWritesNothing) {
    struct Case {
        const char* name;
        QString qmgr;
        QString path;
        ListFieldProblem problem;
    };
    // The NUL case passes its length, 8, explicitly so that fromUtf16 keeps the NUL instead of
    // stopping at it.
    const Case cases[] = {
        // Read back, this took over queue manager QM1's entry.
        {"comma in client path", "-", "/home/u/a,QM1,b.sto", ListFieldProblem::Comma},
        // Read back, this was a second line that marked QM1's store as migrated.
        {"line feed in path", "-", "/a\nMIGRATED,/x.sto,QM1", ListFieldProblem::LineBreak},
        {"carriage return in path", "-", "/a\r.sto", ListFieldProblem::LineBreak},
        {"NUL in path", "-", QString::fromUtf16(u"/a\u0000b.sto", 8), ListFieldProblem::Nul},
        {"euro sign in path", "-", QString::fromUtf16(u"/\u20ac.sto"),
         ListFieldProblem::BeyondEightBits},
        // A queue manager whose store is not identified yet: "UNKNOWN,,QM1" reads back as a
        // client store named "QM1".
        {"empty path", "QM1", "", ListFieldProblem::Empty},
        {"comma in queue manager name", "QM,1", "-", ListFieldProblem::Comma},
        {"empty queue manager name", "", "/a.sto", ListFieldProblem::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStoreEntry entry = ForClient(c.path);
        entry.qmgrName = c.qmgr;
        entry.state = StoreState::PASSED;
        EXPECT_EQ(entry.RecordProblem(), c.problem);
        // Each problem has a non-empty text to show.
        EXPECT_FALSE(ListFieldProblemText(c.problem).isEmpty());
        QBuffer file;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_FALSE(entry.WriteLine(file));
        // No bytes at all are written, not even part of a line.
        EXPECT_EQ(file.data(), QByteArray());
    }

    // Every other 8-bit character is held and reads back as written.
    QString path = "/";
    // Builds a path from every character 1 to 0xFF except comma, CR and LF. Together with a name
    // that holds a space and ÿ, it must be written and read back unchanged.
    for (char16_t c = 1; c <= 0xFF; ++c) {
        if (c != u',' && c != u'\r' && c != u'\n')
            path += QChar(c);
    }
    CStoreEntry entry = ForClient(path);
    entry.qmgrName = QString::fromUtf16(u"Q M\u00ff");
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(entry.RecordProblem(), ListFieldProblem::None);
    ASSERT_TRUE(entry.WriteLine(file));
    // chopped(2) drops the CR LF, and fromLatin1 reverses the one-byte-per-character encoding.
    const CStoreEntry back = FromLine(QString::fromLatin1(file.data().chopped(2)));
    EXPECT_EQ(back.storePath, path);
    EXPECT_EQ(back.qmgrName, entry.qmgrName);
}

} // namespace
} // namespace kvx::engine
