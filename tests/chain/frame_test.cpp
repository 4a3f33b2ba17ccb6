// SPDX-License-Identifier: Apache-2.0
// The command frame through the library, with services that answer as a test needs.
#include <csignal>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "fake_services.h"
#include "kvx/chain/checker.h"
#include "kvx/testsupport/temp_dir.h"
#include "store_fixture.h"

namespace kvx::chain {
namespace {

using testing::FakeServices;

// Drives a Checker from argv to exit code with FakeServices, and checks return codes, console
// text, reported reasons, and trace records. runMain sends the checker's output to a string stream
// and passes a null-terminated argv. After RunMain it expects the function stack to be empty, so
// every path must pop what it pushed. Death tests raise a fault from inside the authorization hook
// and check that the filter verdict chooses between an exit status and the default signal action.
// The store-file tests use the trace-exit hook to replace the file between its check and its
// reading. A parameterized suite calls CheckArguments on its own over edge-case argument lists.
const std::string kUsage = "Usage: KVXCHAIN [Filename]\n";
const std::string kCompleted = "The Check Certificate Chains (KVXCHAIN) command has completed.\n";

struct MainRun {
    std::uint32_t rc;
    std::string out;
};

// args is taken by value so the vector owns modifiable strings whose data() can serve as char*.
// argv points into args, which outlives the RunMain call.
MainRun runMain(FakeServices& services, std::vector<std::string> args) {
    std::ostringstream out;
    CheckerOptions options;
    options.out = &out;
    Checker checker(services, std::move(options));
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    // The terminating null follows the main() convention, and argc counts only the real arguments.
    argv.push_back(nullptr);
    const std::uint32_t rc = checker.RunMain(static_cast<int>(args.size()), argv.data());
    EXPECT_TRUE(checker.functionStack().empty());
    return {rc, out.str()};
}

// The initialization code comes back unchanged as the return code. No banner or termination
// service is called, and only the completion line is printed.
TEST(MainSequence, InitializationFailureEndsWithItsCodeAndNothingButTheFinalMessage) {
    FakeServices services;
    services.initializeResult = svc::REASON_INIT_FAILED;
    const MainRun run = runMain(services, {"kvxchain", "/stores/key"});
    EXPECT_EQ(run.rc, svc::REASON_INIT_FAILED);
    EXPECT_EQ(run.out, kCompleted);
    EXPECT_EQ(services.banners, 0);
    EXPECT_EQ(services.terminations, 0);
    EXPECT_EQ(svc::exitStatusFor(run.rc), 49);
}

// With no file argument, the argument check alone would end in usage. CHK_USER_NOT_AUTHORIZED here
// shows that authorization is checked first. The refusal is printed as text rather than passed to
// SvcReportReason.
TEST(MainSequence, AuthorizationRefusedComesBeforeTheArgumentCheck) {
    FakeServices services;
    services.authorizationResult = svc::REASON_NOT_AUTHORIZED;
    const MainRun run = runMain(services, {"kvxchain"});
    EXPECT_EQ(run.rc, CHK_USER_NOT_AUTHORIZED);
    EXPECT_EQ(run.out, "You are not authorized to perform the requested operation.\n" + kCompleted);
    EXPECT_EQ(services.banners, 1);
    EXPECT_EQ(services.terminations, 1);
    EXPECT_TRUE(services.reports.empty());
}

// The same reason is reported twice with different options, the first without a string insert, and
// it becomes the return code as well.
TEST(MainSequence, FailedAuthorizationCheckIsReportedTwiceAndBecomesTheExitCode) {
    FakeServices services;
    services.authorizationResult = svc::REASON_AUTH_CHECK_FAILED;
    const MainRun run = runMain(services, {"kvxchain", "/stores/key"});
    EXPECT_EQ(run.rc, svc::REASON_AUTH_CHECK_FAILED);
    EXPECT_EQ(run.out, kCompleted);
    ASSERT_EQ(services.reports.size(), 2u);
    EXPECT_EQ(services.reports[0].reason, svc::REASON_AUTH_CHECK_FAILED);
    EXPECT_EQ(services.reports[0].options, 32u);
    EXPECT_EQ(services.reports[1].reason, svc::REASON_AUTH_CHECK_FAILED);
    EXPECT_EQ(services.reports[1].options, 0xF0000010u);
    EXPECT_EQ(services.reports[0].insert1, "<null>");
    EXPECT_EQ(services.terminations, 1);
}

// With "-?", the run ends in usage. The entry and exit records of one function share their low
// four hex digits (B400, B401), while the high digits differ between the entry record and the exit
// record.
TEST(MainSequence, TraceRecordsCarryFunctionIdsAndReturnCodes) {
    FakeServices services;
    services.traceOn = true;
    const MainRun run = runMain(services, {"kvxchain", "-?"});
    EXPECT_EQ(run.rc, CHK_USAGE);
    ASSERT_FALSE(services.trace.empty());
    EXPECT_EQ(services.trace.front(), "entry F000B400");
    EXPECT_EQ(services.trace.back(), "exit 0001B400");
    const auto has = [&](const std::string& line) {
        return std::find(services.trace.begin(), services.trace.end(), line) !=
               services.trace.end();
    };
    EXPECT_TRUE(has("entry F000B401"));
    EXPECT_TRUE(has("exit 0001B401"));
    EXPECT_TRUE(has("exit 0000B409"));
    EXPECT_TRUE(has("data Inputs: argc=2"));
    EXPECT_TRUE(has("data Inputs: argv[1]='-?'"));
    // irc=26 is the length of "Usage: KVXCHAIN [Filename]" without its newline: 6 + 1 + 8 + 1 +
    // 10.
    EXPECT_TRUE(has("data LoadString Completed: irc=26, szBuf='Usage: KVXCHAIN [Filename]'"));
}

// Raised synchronously from SvcCheckAuthorization through the duringAuthorization hook, so the
// signal arrives inside the checker's guarded region.
void faultInsideTheGuardedRegion() {
    std::raise(SIGSEGV);
}

// The threadsafe style re-executes the test binary for the child. The child must exit with the
// status derived from REASON_PROGRAM_FAULT. Because std::_Exit(0) follows runMain, a run that
// returns normally produces a different exit code and fails the expectation.
TEST(GuardedRegionDeathTest, FaultTakenByTheFilterEndsAtOnceAndNeverReadsAsSuccess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakeServices services;
            services.duringAuthorization = faultInsideTheGuardedRegion;
            services.verdict = svc::FilterVerdict::Take;
            runMain(services, {"kvxchain", "/stores/key"});
            std::_Exit(0); // not reached when the filter took the fault
        },
        ::testing::ExitedWithCode(svc::exitStatusFor(svc::REASON_PROGRAM_FAULT)), "");
}

// With PassOn, the signal must reach its default disposition, so the child dies by SIGSEGV instead
// of exiting.
TEST(GuardedRegionDeathTest, FaultPassedOnGetsTheDefaultHandling) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakeServices services;
            services.duringAuthorization = faultInsideTheGuardedRegion;
            services.verdict = svc::FilterVerdict::PassOn;
            runMain(services, {"kvxchain", "/stores/key"});
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(StoreFile, IsReadFromTheFileThatWasCheckedEvenWhenItsNameChangesHands) {
    // Between the file checks and the reading of the store, someone replaces the file: by
    // another store, or by a FIFO, which read by name would hang the check for good.
    testsupport::TempDir dir;
    const std::string base = (dir.path() / "key").string();
    const auto checked = testing::storeBytes({{testing::makeCert("CN=R", "CN=R"), false}});
    const auto other = testing::storeBytes(
        {{testing::makeCert("CN=A", "CN=A"), false}, {testing::makeCert("CN=B", "CN=B"), false}});
    // Each replacement is prepared as swap.sto beside the checked file before the run. It is only
    // renamed over key.sto when the hook sees the marked exit record. mkfifo returns 0 on success.
    const std::function<void()> swaps[] = {
        [&] { dir.write("swap.sto", other); },
        [&] { ASSERT_EQ(::mkfifo((dir.path() / "swap.sto").c_str(), 0600), 0); },
    };
    for (const auto& makeReplacement : swaps) {
        // Rewritten on each pass because the previous pass's rename replaced key.sto.
        dir.write("key.sto", checked);
        makeReplacement();
        FakeServices services;
        services.traceOn = true;
        services.atTraceExit = [&](std::uint32_t record) {
            if (record == 0x0000B403) { // CheckStoreFile passed the file
                // rename replaces the existing key.sto name in one step, so the checker's next
                // access by name would reach the replacement.
                std::filesystem::rename(dir.path() / "swap.sto", base + ".sto");
            }
        };
        const MainRun run = runMain(services, {"kvxchain", base});
        // The same passing result and the same '1' text are expected with both replacements,
        // although the store swapped in holds two certificates. A FIFO opened by name would block,
        // so reaching these lines at all matters.
        EXPECT_EQ(run.rc, CHK_PASSED);
        EXPECT_NE(run.out.find("'" + base + "' is '1'."), std::string::npos) << run.out;
    }
}

TEST(StoreFile, DirectoryNamedLikeAStoreFailsToOpen) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "key.sto");
    FakeServices services;
    const MainRun run = runMain(services, {"kvxchain", (dir.path() / "key").string()});
    // Opening the directory fails with EISDIR. That errno value is printed as the return code of
    // '_open', followed by the overall failure line.
    EXPECT_EQ(run.rc, CHK_WIN_ERROR);
    EXPECT_EQ(run.out, "The Windows operation '_open' failed - return code '" +
                           std::to_string(EISDIR) + "'.\n" +
                           "Certificate chain checking has completed with some failures.\n" +
                           kCompleted);
}

// The name field both labels the generated test and is what PrintTo prints.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
    std::uint32_t rc;
    std::string fileName; // the checker's file name afterwards, when accepted
    std::string out;
};

// Lets googletest print the case name rather than a raw dump of the struct.
void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

// Unlike runMain, argv here has no trailing null, and argc equals its size. args is copied because
// c is const, and data() must yield char*.
TEST_P(CheckArgumentsTest, AcceptsOnlyOneAbsolutePathShorterThan260) {
    const ArgumentCase& c = GetParam();
    FakeServices services;
    std::ostringstream out;
    CheckerOptions options;
    options.out = &out;
    Checker checker(services, std::move(options));
    std::vector<std::string> args = c.args;
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    EXPECT_EQ(checker.CheckArguments(static_cast<int>(argv.size()), argv.data()), c.rc);
    EXPECT_EQ(out.str(), c.out);
    // An accepted argument sets fileName exactly as given, extension included, and reports
    // nothing.
    if (c.rc == 0) {
        EXPECT_EQ(checker.fileName(), c.fileName);
        EXPECT_TRUE(services.reports.empty());
    }
    if (c.rc == svc::REASON_BAD_ARGUMENT) {
        ASSERT_EQ(services.reports.size(), 1u);
        EXPECT_EQ(services.reports[0].reason, svc::REASON_BAD_ARGUMENT);
        EXPECT_EQ(services.reports[0].options, 32u);
        // Even the 260-character path is reported in full as the first insert, with the program
        // name as the second.
        EXPECT_EQ(services.reports[0].insert1, c.args[1]); // whole, never cut
        EXPECT_EQ(services.reports[0].insert2, "kvxchain");
    }
    if (c.rc == svc::REASON_BAD_ARGUMENT_COUNT) {
        ASSERT_EQ(services.reports.size(), 1u);
        EXPECT_EQ(services.reports[0].insert1, "<null>");
    }
}

// k259 has 259 characters (a slash and 258 letters) and is accepted. k260 has 260 and is rejected,
// so the accepted length is below 260.
const std::string k259 = "/" + std::string(258, 'a');
const std::string k260 = "/" + std::string(259, 'a');

// "-?", "/?" and "?" alone mean usage, while any other option such as "-v" is a bad argument. "/"
// and "C:\\x\\key" are rejected, but "/k" is accepted. Two arguments give a count error, yet still
// print the usage text.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CheckArgumentsTest,
    ::testing::Values(
        ArgumentCase{"none", {"kvxchain"}, CHK_USAGE, "", kUsage},
        ArgumentCase{"dashQuestion", {"kvxchain", "-?"}, CHK_USAGE, "", kUsage},
        ArgumentCase{"slashQuestion", {"kvxchain", "/?"}, CHK_USAGE, "", kUsage},
        ArgumentCase{"question", {"kvxchain", "?"}, CHK_USAGE, "", kUsage},
        ArgumentCase{"two", {"kvxchain", "/a", "/b"}, svc::REASON_BAD_ARGUMENT_COUNT, "", kUsage},
        ArgumentCase{"absolute", {"kvxchain", "/var/x/key"}, 0, "/var/x/key", ""},
        ArgumentCase{"shortest", {"kvxchain", "/k"}, 0, "/k", ""},
        ArgumentCase{"withExtension", {"kvxchain", "/x/key.sto"}, 0, "/x/key.sto", ""},
        ArgumentCase{"longest", {"kvxchain", k259}, 0, k259, ""},
        ArgumentCase{"tooLong", {"kvxchain", k260}, svc::REASON_BAD_ARGUMENT, "", kUsage},
        ArgumentCase{"root", {"kvxchain", "/"}, svc::REASON_BAD_ARGUMENT, "", kUsage},
        ArgumentCase{"relative", {"kvxchain", "key"}, svc::REASON_BAD_ARGUMENT, "", kUsage},
        ArgumentCase{"drive", {"kvxchain", "C:\\x\\key"}, svc::REASON_BAD_ARGUMENT, "", kUsage},
        ArgumentCase{"option", {"kvxchain", "-v"}, svc::REASON_BAD_ARGUMENT, "", kUsage},
        ArgumentCase{"empty", {"kvxchain", ""}, svc::REASON_BAD_ARGUMENT, "", kUsage}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace kvx::chain
