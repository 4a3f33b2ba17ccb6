// SPDX-License-Identifier: Apache-2.0
// The built kvxchain program, run on stores made at test time: exact standard output and exit
// status per scenario.
#include <clocale>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <iconv.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kvx/testsupport/checker_access.h"
#include "kvx/testsupport/ci.h"
#include "kvx/testsupport/temp_dir.h"
#include "store_fixture.h"

namespace kvx::chain {
namespace {

using testing::StoreCert;
using testsupport::CertificateBuilder;
using testsupport::TempDir;

// Every run's standard output starts with this line. The test puts it in front of each scenario's
// expected lines, so scenarios list only what comes after it.
const std::string kBanner = "Corvane Tessel - kvxchain: Check Certificate Chains";

// What one run of the checker left behind: standard output read from a pipe, standard error read
// back from a file, and how the process ended.
struct ProgramRun {
    int status = -1; // exit status, or -1 when ended by a signal
    std::string out;
    std::string err;
};

// Reads until read returns 0 or -1. It returns 0 only once every copy of the pipe's write end is
// closed, which is why the caller must close its own copy before calling this. Whatever was read
// before an error is returned as it is.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

/// Runs kvxchain with `args` and `env`; as the user nobody when asked, and with its address space
/// limited to `addressSpace` bytes when that is not 0.
ProgramRun runProgram(std::vector<std::string> args, std::vector<std::string> env,
                      const TempDir& dir, bool asNobody = false, rlim_t addressSpace = 0) {
    // Built as the optional setpriv prefix, then the program path, then the scenario's arguments.
    std::vector<std::string> command;
    std::string program = KVX_CHECKER_PATH;
    if (asNobody) {
        // setpriv switches the real and effective user and group to nobody and nogroup and drops
        // the supplementary groups before it starts the program. This needs root, which the test
        // checks before running.
        command = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
        // The build tree may lie where that user cannot reach: run a copy from the test's own
        // directory, opened up for it.
        const std::filesystem::path copy = dir.path() / "kvxchain";
        // copy_file with default options throws if the target already exists, so this depends on
        // each run getting a fresh TempDir.
        std::filesystem::copy_file(program, copy);
        // 0755 on the directory lets another user enter it and read the copy placed there.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        std::filesystem::permissions(copy, std::filesystem::perms(0755));
        program = copy.string();
    }
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    // execve uses envp exactly as given, so the child sees only the scenario's entries plus PATH.
    // A LANG or LC_ALL from the test's own environment therefore cannot change the language or
    // date format of the output.
    env.push_back("PATH=/usr/bin:/bin");
    // The pointers point into the strings in `command` and `env` (data() is writable since C++17).
    // Both vectors must stay alive and unchanged until execve, which they do as locals of this
    // call.
    std::vector<char*> argv, envp;
    for (auto& a : command) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    // Standard error goes to a file rather than a second pipe, so the parent drains only one pipe
    // and never has to read two at once.
    const std::string errPath = (dir.path() / "stderr.txt").string();

    int pipeFds[2];
    // If the pipe cannot be made, the default ProgramRun comes back: status -1 and empty texts.
    // The expectations then fail instead of the test crashing.
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    // In the child, pid is 0: it redirects its output, applies the limit and replaces itself with
    // the program.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        // Created or truncated with mode 0600, so each run in the same directory overwrites the
        // last run's standard error.
        const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errFd, STDERR_FILENO);
        ::close(pipeFds[0]);
        // Setting both the soft and the hard limit means the program cannot raise its own limit
        // again, and RLIMIT_AS carries across execve.
        const rlimit limit{addressSpace, addressSpace};
        // A failed setrlimit exits with 126 and a failed execve with 127, so those two steps can
        // be told apart by status.
        if (addressSpace != 0 && ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The write end was closed just before this, so reading stops once the child, and anything
    // that inherited its standard output, has closed it. Normally that happens when it exits.
    ProgramRun run;
    run.out = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    // waitpid comes after the pipe is drained. Waiting first could deadlock if the child filled
    // the pipe.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal becomes -1, which no scenario expects, so a crash always fails the status
    // check.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after waitpid, so the file holds everything the program wrote.
    std::ifstream err(errPath);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

// Splits on '\n' and drops the newlines. A last piece with no newline gets "<no newline>"
// appended, so missing final newlines show up as a mismatch. Examples: "a\nb" gives {"a", "b<no
// newline>"}, "a\n\n" gives {"a", ""}, and "" gives {}.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start) + "<no newline>");
    }
    return lines;
}

/// The date of a moment (UTC) in a strftime format: "%m/%d/%Y" is the short date of the C locale
/// with the year in full, "%d.%m.%Y" that of German.
std::string shortDate(std::int64_t unixSeconds, const char* format = "%m/%d/%Y") {
    // gmtime_r works in UTC, so the expected date does not depend on the test machine's time zone.
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    ::gmtime_r(&t, &fields);
    char buffer[64];
    // strftime returns 0 when the text does not fit in 64 bytes, which would give an empty string.
    // The formats used here are far shorter than that.
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &fields);
    return std::string(buffer, n);
}

// The validity every valid fixture gets, relative to now so that fixtures never expire.
const std::int64_t kFrom = testsupport::unixNow() - 10 * 86400;
// Both bounds are computed once, when the test binary starts: 10 days before and 400 days after
// that moment. A fixture is therefore valid for as long as the tests run.
const std::int64_t kTo = testsupport::unixNow() + 400 * 86400;
// An expired fixture: fixed dates long past.
const std::int64_t kOldFrom = 978350400; // 2001-01-01 12:00 UTC
// Both old bounds are constants, so the dates expected for an expired fixture are the same
// whenever the test runs.
const std::int64_t kOldTo = 1009843199;  // 2001-12-31 23:59:59 UTC

// One certificate with a one-byte serial and validity taken from the constants above. In the
// expected output the serial appears as two hex digits: 7 becomes '07' and 0x12 becomes '12'.
testsupport::IssuedCert cert(const std::string& subject, const std::string& issuer,
                             std::uint8_t serial, bool expired = false) {
    return CertificateBuilder{}
        .subject(subject)
        .issuer(issuer)
        .serial({serial})
        .notBefore(expired ? kOldFrom : kFrom)
        .notAfter(expired ? kOldTo : kTo)
        .build();
}

// Filled in positionally by the scenarios, with trailing fields left out when they keep their
// defaults: exit status 0, run as the current user, and no locale required.
struct Expectation {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<std::string> lines; // after the banner
    int status = 0;
    bool asNobody = false;
    std::string neededLocale = {}; // skipped when this machine lacks it
};

/// UTF-8 lines in a code set, converted by iconv itself rather than by the code under test.
std::vector<std::string> inCodeSet(const char* codeSet, const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> out;
    // One conversion descriptor from UTF-8 to `codeSet` is reused for every line and closed at the
    // end.
    const iconv_t cd = ::iconv_open(codeSet, "UTF-8");
    for (const std::string& line : utf8Lines) {
        // A copy, because iconv takes its input through a non-const char pointer.
        std::string in = line;
        std::string converted(in.size() * 2 + 8, '\0');
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = converted.data();
        std::size_t outLeft = converted.size();
        ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        converted.resize(converted.size() - outLeft);
        out.push_back(converted);
    }
    ::iconv_close(cd);
    return out;
}

// Shorthand for the EUC-JP scenario.
std::vector<std::string> inEucJp(const std::vector<std::string>& utf8Lines) {
    return inCodeSet("EUC-JP", utf8Lines);
}

/// The detail block of a certificate (English).
std::vector<std::string> details(const std::string& store, const std::string& subject,
                                 std::optional<std::string> issuer, const std::string& serial,
                                 bool expired = false) {
    // The block printed under a reported certificate. Labels are padded to 29 columns so the
    // values line up: "Certificate Subject:" is 20 characters plus 9 spaces. Names appear without
    // their attribute type, so "CN=Server" is shown as 'Server'.
    std::vector<std::string> lines = {"Microsoft Certificate Store: '" + store + "'.",
                                      "Certificate Subject:         '" + subject + "'."};
    // The issuer line appears only when one is passed. In the scenarios it is passed for
    // invalid-date reports and left out for missing-signer reports.
    if (issuer) {
        lines.push_back("Certificate Issuer:          '" + *issuer + "'.");
    }
    lines.push_back("Certificate Serial Number:   '" + serial + "'.");
    // Dates use the C locale's short form, since these English scenarios set no locale.
    lines.push_back("Certificate Valid From:      '" + shortDate(expired ? kOldFrom : kFrom) +
                    "' to '" + shortDate(expired ? kOldTo : kTo) + "'.");
    lines.push_back("");
    return lines;
}

// Takes the left operand by value and appends to it, so expected outputs can be written as a chain
// of blocks joined with +.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Printed for every argument problem, followed by kDone.
const std::string kUsage = "Usage: KVXCHAIN [Filename]";
const std::string kDone = "The Check Certificate Chains (KVXCHAIN) command has completed.";
// The verdict lines: kFailed also follows file and store errors, before kDone.
const std::string kPassed = "Certificate chain checking has completed with no failures.";
const std::string kFailed = "Certificate chain checking has completed with some failures.";
// Printed before the detail block of a certificate whose dates are reported as invalid.
const std::string kInvalid = "A certificate has an invalid date.";

// Once a store opens, this is the first line after the banner, always followed by an empty line.
std::string countLine(const std::string& store, int count) {
    return "The number of certificates in the Microsoft Certificate Store '" + store + "' is '" +
           std::to_string(count) + "'.";
}
// The signer is the issuer name shown without attribute types. "CN=Gone CA, O=Acme" is shown as
// 'Gone CA' when a personal certificate is reported, but as 'Gone CA, Acme' for an intermediate
// one.
std::string missing(const std::string& signer) {
    return "The signer certificate '" + signer + "' is missing for the following certificate.";
}

/// Writes `<dir>/key.sto` with certificates in enumeration order; returns the path without
/// ".sto".
std::string writeStore(const TempDir& dir, const std::vector<StoreCert>& certs) {
    // The store always goes in as key.sto. The returned base name is what the checker is given,
    // and ExtensionGivenTwice shows that naming the file with its extension makes it look for a
    // different file.
    dir.write("key.sto", testing::storeBytes(certs));
    return (dir.path() / "key").string();
}

/// A missing signer in Russian, the way every code set the language is written in shows it.
Expectation russianMissingSigner(const TempDir& dir, const std::string& locale,
                                 const char* codeSet) {
    // One certificate whose issuer is not in the store, so the run ends with the missing-signer
    // report and status 7.
    const std::string store = writeStore(dir, {{cert("CN=Сервер", "CN=Пропавший ЦС", 7), true}});
    // The Russian locales use day.month.year dates with leading zeros, like German. Passing the
    // locale as neededLocale lets machines without it skip the scenario.
    return Expectation{
        {store},
        {"LANG=" + locale},
        inCodeSet(
            codeSet,
            {"Число сертификатов в хранилище сертификатов Microsoft '" + store + "' равно '1'.", "",
             "Для следующего сертификата отсутствует сертификат подписавшего "
             "'Пропавший ЦС'.",
             "Хранилище сертификатов:      '" + store + "'.",
             "Субъект сертификата:         'Сервер'.", "Серийный номер сертификата:  '07'.",
             "Действителен с:              '" + shortDate(kFrom, "%d.%m.%Y") + "' по '" +
                 shortDate(kTo, "%d.%m.%Y") + "'.",
             "", "Проверка цепочек сертификатов завершена с ошибками.",
             "Команда проверки цепочек сертификатов (KVXCHAIN) завершена."}),
        7,
        false,
        locale};
}

// `name` becomes the test name and is printed on failure. `prepare` writes any files into the
// test's own directory and returns what the run must produce.
struct Scenario {
    const char* name;
    std::function<Expectation(const TempDir&)> prepare;
};

// GoogleTest calls this to print the parameter in failure messages, showing the name instead of
// the raw bytes of the std::function.
void PrintTo(const Scenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

// Each scenario gets its own test instance and so its own TempDir.
class EndToEnd : public ::testing::TestWithParam<Scenario> {};

// `prepare` runs before the skip checks, so a skipped scenario still writes its files. It must run
// before runProgram, which needs them.
TEST_P(EndToEnd, PrintsTheMessagesAndEndsWithTheExitCode) {
    TempDir dir;
    const Expectation expect = GetParam().prepare(dir);
    // setpriv can switch users only when started by root.
    if (expect.asNobody && ::geteuid() != 0) {
        KVX_SKIP_OUTSIDE_CI("running as another user needs root");
    }
    // Runs as the current user depend on the checker serving that user. The nobody scenario
    // expects a refusal, so it skips this check.
    if (!expect.asNobody) {
        KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
    }
    if (!expect.neededLocale.empty()) {
        // newlocale only tests whether the locale is installed. This process's own locale is left
        // unchanged, and the handle is freed at once.
        const locale_t locale = ::newlocale(LC_ALL_MASK, expect.neededLocale.c_str(), nullptr);
        if (locale == nullptr) {
            KVX_SKIP_OUTSIDE_CI("needs the locale " << expect.neededLocale);
        }
        ::freelocale(locale);
    }
    // No address-space limit is passed, so the default of 0 applies and none is set.
    const ProgramRun run = runProgram(expect.args, expect.env, dir, expect.asNobody);
    // The whole list of lines is compared, so an extra, missing or reordered line, or a missing
    // final newline, fails the test. Standard error is attached to help explain the failure.
    EXPECT_EQ(linesOf(run.out), std::vector<std::string>{kBanner} + expect.lines)
        << "stderr: " << run.err;
    EXPECT_EQ(run.status, expect.status) << "stderr: " << run.err;
}

// The statuses these scenarios expect are: 0 passed, 1 usage on request, 2 not authorized, 3 file
// not found, 4 empty file, 5 not a store, 7 chain failures, 8 open failure, 36 too many arguments
// and 39 a bad argument. Status 6 is covered by the memory test further down.
std::vector<Scenario> scenarios() {
    return {
        {"NoArgument",
         [](const TempDir&) {
             // No argument, like "-?" and "/?", gives the usage text with status 1.
             return Expectation{{}, {}, {kUsage, kDone}, 1};
         }},
        {"DashQuestion",
         [](const TempDir&) {
             return Expectation{{"-?"}, {}, {kUsage, kDone}, 1};
         }},
        {"SlashQuestion",
         [](const TempDir&) {
             return Expectation{{"/?"}, {}, {kUsage, kDone}, 1};
         }},
        {"TwoArguments",
         [](const TempDir&) {
             // Two arguments give the same text as asking for help, but with status 36.
             return Expectation{{"/a", "/b"}, {}, {kUsage, kDone}, 36};
         }},
        {"RelativePath",
         [](const TempDir&) {
             // A relative path, a bare "/", an option word and an overlong path all give the usage
             // text with status 39.
             return Expectation{{"key"}, {}, {kUsage, kDone}, 39};
         }},
        {"RootAlone",
         [](const TempDir&) {
             return Expectation{{"/"}, {}, {kUsage, kDone}, 39};
         }},
        {"OptionWord",
         [](const TempDir&) {
             return Expectation{{"-v"}, {}, {kUsage, kDone}, 39};
         }},
        {"PathOf300Characters",
         [](const TempDir&) {
             // One slash plus 299 characters, 300 in all.
             return Expectation{{"/" + std::string(299, 'k')}, {}, {kUsage, kDone}, 39};
         }},
        {"MissingFile",
         [](const TempDir& dir) {
             // The store is named without its extension, and the message repeats exactly the path
             // given.
             const std::string store = (dir.path() / "none").string();
             return Expectation{
                 {store}, {}, {"File '" + store + "' not found.", kFailed, kDone}, 3};
         }},
        {"ExtensionGivenTwice",
         [](const TempDir& dir) {
             // key.sto exists, yet naming it with its extension is reported as not found, since
             // the program adds the extension to whatever it is given.
             writeStore(dir, {{cert("CN=R", "CN=R", 1), false}});
             const std::string given = (dir.path() / "key.sto").string();
             return Expectation{
                 {given}, {}, {"File '" + given + "' not found.", kFailed, kDone}, 3};
         }},
        {"EmptyFile",
         [](const TempDir& dir) {
             // A zero-byte key.sto gives status 4 instead of a store error.
             dir.write("key.sto", std::string_view{});
             const std::string store = (dir.path() / "key").string();
             return Expectation{{store}, {}, {"File '" + store + "' is empty.", kFailed, kDone}, 4};
         }},
        {"UnreadableFile",
         [](const TempDir& dir) {
             // A socket exists but cannot be opened for reading, even by root.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // bind creates a socket file at key.sto. The path is copied to at most the size of
             // sun_path minus one, so the zeroed last byte ends it.
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = (dir.path() / "key.sto").string();
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             // Without the socket file the run would report "not found" instead, so bind must
             // succeed. Closing fd leaves the file in place.
             EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
             // The errno value is printed in decimal. Building it with std::to_string(ENXIO)
             // avoids hard-coding a number that differs between platforms.
             return Expectation{{(dir.path() / "key").string()},
                                {},
                                {"The Windows operation '_open' failed - return code '" +
                                     std::to_string(ENXIO) + "'.",
                                 kFailed, kDone},
                                8};
         }},
        {"NotAStore",
         [](const TempDir& dir) {
             // Text that is not a store opens as a file but fails as a store, giving status 5.
             dir.write("key.sto", std::string_view("no certificates here\n"));
             const std::string store = (dir.path() / "key").string();
             return Expectation{{store},
                                {},
                                {"The Microsoft Certificate Store '" + store +
                                     "' could not be opened - return code '0x80092002'.",
                                 kFailed, kDone},
                                5};
         }},
        {"StoreWithoutCertificates",
         [](const TempDir& dir) {
             // An empty list still writes a store file: the count is 0 and the run passes.
             const std::string store = writeStore(dir, {});
             return Expectation{{store}, {}, {countLine(store, 0), "", kPassed, kDone}, 0};
         }},
        {"CompleteChain",
         [](const TempDir& dir) {
             // The full chain from server to root is present, and the only flagged certificate is
             // the server's.
             const std::string store =
                 writeStore(dir, {
                                     {cert("CN=Server", "CN=Sub CA", 3), true},
                                     {cert("CN=Sub CA", "CN=Root CA", 2), false},
                                     {cert("CN=Root CA", "CN=Root CA", 1), false},
                                 });
             return Expectation{{store}, {}, {countLine(store, 3), "", kPassed, kDone}, 0};
         }},
        {"PersonalSelfSigned",
         [](const TempDir& dir) {
             // A self-signed certificate on its own needs no other signer.
             const std::string store = writeStore(dir, {{cert("CN=Me", "CN=Me", 1), true}});
             return Expectation{{store}, {}, {countLine(store, 1), "", kPassed, kDone}, 0};
         }},
        {"PersonalSignerMissing",
         [](const TempDir& dir) {
             // The root in the store is unrelated, so the server's issuer is missing. Only the
             // server is reported, with no issuer line.
             const std::string store =
                 writeStore(dir, {{cert("CN=Server", "CN=Gone CA, O=Acme", 7), true},
                                  {cert("CN=Root CA", "CN=Root CA", 1), false}});
             return Expectation{
                 {store},
                 {},
                 std::vector<std::string>{countLine(store, 2), "", missing("Gone CA")} +
                     details(store, "Server", std::nullopt, "07") +
                     std::vector<std::string>{kFailed, kDone},
                 7};
         }},
        {"IntermediateSignerMissing",
         [](const TempDir& dir) {
             // Here the intermediate's signer is missing, so the reported certificate is Sub CA
             // and not the server.
             const std::string store =
                 writeStore(dir, {{cert("CN=Server", "CN=Sub CA", 3), true},
                                  {cert("CN=Sub CA", "CN=Gone CA, O=Acme", 2), false}});
             // The distinguished name, all values; the personal certificate says nothing.
             return Expectation{
                 {store},
                 {},
                 std::vector<std::string>{countLine(store, 2), "", missing("Gone CA, Acme")} +
                     details(store, "Sub CA", std::nullopt, "02") +
                     std::vector<std::string>{kFailed, kDone},
                 7};
         }},
        {"ExpiredRoot",
         [](const TempDir& dir) {
             // The expired root, placed first, is reported for its dates, with its issuer line. It
             // then does not count as Sub CA's signer, so Sub CA is reported as missing 'Root CA'.
             // The server is not reported, and the status is 7.
             const std::string store =
                 writeStore(dir, {{cert("CN=Root CA", "CN=Root CA", 1, true), false},
                                  {cert("CN=Sub CA", "CN=Root CA", 2), false},
                                  {cert("CN=Server", "CN=Sub CA", 3), true}});
             return Expectation{{store},
                                {},
                                std::vector<std::string>{countLine(store, 3), "", kInvalid} +
                                    details(store, "Root CA", "Root CA", "01", true) +
                                    std::vector<std::string>{missing("Root CA")} +
                                    details(store, "Sub CA", std::nullopt, "02") +
                                    std::vector<std::string>{kFailed, kDone},
                                7};
         }},
        {"ExpiredCertificateAlone",
         [](const TempDir& dir) {
             // An invalid date alone is reported, yet the verdict is still "passed" with status 0.
             const std::string store =
                 writeStore(dir, {{cert("CN=Old", "CN=Old", 9, true), false}});
             return Expectation{{store},
                                {},
                                std::vector<std::string>{countLine(store, 1), "", kInvalid} +
                                    details(store, "Old", "Old", "09", true) +
                                    std::vector<std::string>{kPassed, kDone},
                                0};
         }},
        {"ExpiredPersonalReportedInBothPasses",
         [](const TempDir& dir) {
             // The expired personal certificate is reported twice in a row, and the run still
             // passes with status 0.
             const std::string store =
                 writeStore(dir, {{cert("CN=Old", "CN=Root CA", 9, true), true},
                                  {cert("CN=Server", "CN=Root CA", 3), true},
                                  {cert("CN=Root CA", "CN=Root CA", 1), false}});
             // Built once and appended twice to make the two identical reports.
             const auto report =
                 std::vector<std::string>{kInvalid} + details(store, "Old", "Root CA", "09", true);
             return Expectation{{store},
                                {},
                                std::vector<std::string>{countLine(store, 3), ""} + report +
                                    report + std::vector<std::string>{kPassed, kDone},
                                0};
         }},
        {"IntermediatesSigningEachOther",
         [](const TempDir& dir) {
             // A and B sign each other and no root is in the store, yet the server's chain through
             // A passes.
             const std::string store = writeStore(dir, {{cert("CN=A", "CN=B", 1), false},
                                                        {cert("CN=B", "CN=A", 2), false},
                                                        {cert("CN=Server", "CN=A", 3), true}});
             return Expectation{{store}, {}, {countLine(store, 3), "", kPassed, kDone}, 0};
         }},
        {"German",
         [](const TempDir& dir) {
             // There is no neededLocale, so this runs even where de_DE.UTF-8 is missing. Serial
             // 0x12 is shown as '12', and dates are day.month.year.
             const std::string store =
                 writeStore(dir, {{cert("CN=Server", "CN=Gone CA", 0x12), true}});
             return Expectation{
                 {store},
                 {"LANG=de_DE.UTF-8"},
                 {"Die Anzahl der Zertifikate im Microsoft-Zertifikatsspeicher '" + store +
                      "' ist '1'.",
                  "", "Das Unterzeichnerzertifikat 'Gone CA' fehlt für das folgende Zertifikat.",
                  "Zertifikatsspeicher:         '" + store + "'.",
                  "Zertifikatsinhaber:          'Server'.", "Seriennummer:                '12'.",
                  "Gültig von:                  '" + shortDate(kFrom, "%d.%m.%Y") + "' bis '" +
                      shortDate(kTo, "%d.%m.%Y") + "'.",
                  "", "Die Prüfung der Zertifikatsketten ist mit Fehlern beendet.",
                  "Der Befehl zum Prüfen der Zertifikatsketten (KVXCHAIN) ist beendet."},
                 7};
         }},
        {"GermanInLatin1Console",
         [](const TempDir&) {
             // The string is split right after \xFC because a hex escape takes every hex digit
             // that follows. Written as one piece, "\xFCfen" would swallow the f and e.
             return Expectation{{},
                                {"LC_ALL=de_DE.ISO-8859-1"},
                                {"Syntax: KVXCHAIN [Dateiname]",
                                 "Der Befehl zum Pr\xFC"
                                 "fen der Zertifikatsketten (KVXCHAIN) ist beendet."},
                                1};
         }},
        {"Japanese",
         [](const TempDir& dir) {
             // There is no neededLocale, so this runs even where ja_JP.UTF-8 is missing.
             const std::string store = writeStore(dir, {{cert("CN=R", "CN=R", 1), false}});
             return Expectation{
                 {store},
                 {"LANG=ja_JP.UTF-8"},
                 {"Microsoft 証明書ストア '" + store + "' 内の証明書の数は '1' です。", "",
                  "証明書チェーンの検査は障害なしで完了しました。",
                  "証明書チェーンの検査 (KVXCHAIN) コマンドが完了しました。"},
                 0};
         }},
        {"JapaneseInEucJpConsole",
         [](const TempDir& dir) {
             // A console in a multi-byte code set that is not UTF-8: catalogue, names and
             // dates all arrive in EUC-JP, and the detail labels keep their column.
             const std::string store =
                 writeStore(dir, {{cert("CN=サーバー", "CN=失われたCA", 7), true}});
             // Japanese dates are year, month and day with their signs and leading zeros, joined
             // by the Japanese "from" text.
             const std::string dates =
                 shortDate(kFrom, "%Y年%m月%d日") + "' から '" + shortDate(kTo, "%Y年%m月%d日");
             // The labels are padded by display width, two columns per Japanese character:
             // "証明書ストア:" takes 13 columns plus 16 spaces, and "証明書のサブジェクト:" takes 21 plus 8, both
             // reaching 29. The ASCII store path passes through EUC-JP unchanged.
             return Expectation{
                 {store},
                 {"LANG=ja_JP.EUC-JP"},
                 inEucJp({"Microsoft 証明書ストア '" + store + "' 内の証明書の数は '1' です。", "",
                          "次の証明書の署名者証明書 '失われたCA' がありません。",
                          "証明書ストア:                '" + store + "'。",
                          "証明書のサブジェクト:        'サーバー'。",
                          "証明書のシリアル番号:        '07'。",
                          "証明書の有効期間:            '" + dates + "'。", "",
                          "証明書チェーンの検査は完了しましたが、一部で障害が見つかりました。",
                          "証明書チェーンの検査 (KVXCHAIN) コマンドが完了しました。"}),
                 7,
                 false,
                 "ja_JP.EUC-JP"};
         }},
        {"RussianUtf8",
         [](const TempDir& dir) { return russianMissingSigner(dir, "ru_RU.UTF-8", "UTF-8"); }},
        {"RussianInKoi8rConsole",
         [](const TempDir& dir) { return russianMissingSigner(dir, "ru_RU.KOI8-R", "KOI8-R"); }},
        {"RussianInCp1251Console",
         [](const TempDir& dir) { return russianMissingSigner(dir, "ru_RU.CP1251", "CP1251"); }},
        {"CzechInLatin2ConsoleWithANameItCannotHold",
         [](const TempDir& dir) {
             // Ω and ✓ have no place in ISO-8859-2: each becomes "?", the Czech letters stay.
             const std::string store =
                 writeStore(dir, {{cert("CN=Server ✓", "CN=Chybějící CA Ω", 7), true}});
             // The "?" substitutions are already written into the expected text, so inCodeSet only
             // ever converts characters that ISO-8859-2 can hold.
             return Expectation{
                 {store},
                 {"LANG=cs_CZ.ISO-8859-2"},
                 inCodeSet(
                     "ISO-8859-2",
                     {"Počet certifikátů v úložišti certifikátů Microsoft '" + store + "' je '1'.",
                      "",
                      "Pro následující certifikát chybí certifikát podepisující "
                      "autority 'Chybějící CA ?'.",
                      "Úložiště certifikátů:        '" + store + "'.",
                      "Subjekt certifikátu:         'Server ?'.",
                      "Sériové číslo certifikátu:   '07'.",
                      // Czech short dates carry no leading zeros.
                      "Platnost od:                 '" + shortDate(kFrom, "%-d.%-m.%Y") + "' do '" +
                          shortDate(kTo, "%-d.%-m.%Y") + "'.",
                      "", "Kontrola řetězů certifikátů byla dokončena s chybami.",
                      "Příkaz Kontrola řetězů certifikátů (KVXCHAIN) byl dokončen."}),
                 7,
                 false,
                 "cs_CZ.ISO-8859-2"};
         }},
        {"HungarianInLatin2Console",
         [](const TempDir&) {
             // Only the usage text and kDone, each converted to ISO-8859-2.
             return Expectation{
                 {},
                 {"LC_ALL=hu_HU.ISO-8859-2"},
                 inCodeSet("ISO-8859-2",
                           {"Használat: KVXCHAIN [Fájlnév]",
                            "A tanúsítványláncok ellenőrzése (KVXCHAIN) parancs befejeződött."}),
                 1,
                 false,
                 "hu_HU.ISO-8859-2"};
         }},
        {"Polish",
         [](const TempDir& dir) {
             // Polish in UTF-8, with a self-signed certificate that passes.
             const std::string store = writeStore(dir, {{cert("CN=R", "CN=R", 1), false}});
             return Expectation{
                 {store},
                 {"LANG=pl_PL.UTF-8"},
                 {"Liczba certyfikatów w magazynie certyfikatów Microsoft '" + store +
                      "' wynosi '1'.",
                  "", "Sprawdzanie łańcuchów certyfikatów zakończyło się bez błędów.",
                  "Polecenie Sprawdzanie łańcuchów certyfikatów (KVXCHAIN) zostało zakończone."},
                 0,
                 false,
                 "pl_PL.UTF-8"};
         }},
        {"ControlCharactersInNamesAndArgument",
         [](const TempDir& dir) {
             // A name and a path that would forge a "passed" line and clear the terminal.
             const std::string forged = "\n" + kPassed + "\x1b[2J\xc2\x9b";
             // The newline, the escape byte and the two-byte sequence \xc2\x9b each become one
             // "?", while the printable "[2J" and the forged text stay. So the forged "passed"
             // line never starts a line of its own.
             const std::string shown = "?" + kPassed + "?[2J?";
             // The forged text is put in the issuer, which then appears in the missing-signer
             // line.
             const std::string store =
                 writeStore(dir, {{cert("CN=Server", "CN=Gone" + forged, 7), true}});
             return Expectation{
                 {store},
                 {},
                 std::vector<std::string>{countLine(store, 1), "", missing("Gone" + shown)} +
                     details(store, "Server", std::nullopt, "07") +
                     std::vector<std::string>{kFailed, kDone},
                 7};
         }},
        {"ControlCharactersInMissingPath",
         [](const TempDir& dir) {
             // The file does not exist; the newline in the path is shown as "?" in the not-found
             // line, with status 3.
             const std::string store = (dir.path() / "x").string() + "\n" + kPassed;
             const std::string shown = (dir.path() / "x").string() + "?" + kPassed;
             return Expectation{
                 {store}, {}, {"File '" + shown + "' not found.", kFailed, kDone}, 3};
         }},
        {"DirectoryNamedLikeAStore",
         [](const TempDir& dir) {
             // A directory named key.sto makes the file open fail with EISDIR, which is reported
             // in decimal with status 8.
             std::filesystem::create_directory(dir.path() / "key.sto");
             return Expectation{{(dir.path() / "key").string()},
                                {},
                                {"The Windows operation '_open' failed - return code '" +
                                     std::to_string(EISDIR) + "'.",
                                 kFailed, kDone},
                                8};
         }},
        {"NotAuthorized",
         [](const TempDir&) {
             // Run as nobody with no argument, the refusal comes first: status 2 and no usage
             // line.
             return Expectation{
                 {},
                 {},
                 {"You are not authorized to perform the requested operation.", kDone},
                 2,
                 true};
         }},
    };
}

// Each scenario's name becomes the test name. Every name here uses only letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Scenarios, EndToEnd, ::testing::ValuesIn(scenarios()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// AddressSanitizer and ThreadSanitizer reserve terabytes of address space for their shadow at
// start-up: a program built with either cannot start under a limit of one gibibyte.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KVX_SHADOW_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Defined for either kind of sanitizer, whichever way the compiler reports it.
#define KVX_SHADOW_SANITIZER 1
#endif
#endif

// A store too large to map must end with status 6 and an out-of-memory message on standard output.
TEST(EndToEndMemory, AStoreBeyondTheAddressSpaceIsSaidToBeOutOfMemory) {
    KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
#ifdef KVX_SHADOW_SANITIZER
    // The skip comes after the user check but before any files are made.
    GTEST_SKIP() << "kvxchain is built with a sanitizer that cannot start in 1 GiB";
#endif
    TempDir dir;
    // A sparse store of 4 GiB, and a quarter of that as the address space: not even the mapping
    // is to be had.
    const std::filesystem::path store = dir.path() / "big.sto";
    // The file starts with 8 bytes: four zero bytes, then "CERT".
    std::ofstream(store, std::ios::binary).write("\0\0\0\0CERT", 8);
    // 4ULL << 30 is 4294967296 bytes. resize_file extends the file without writing the gap, so the
    // disk holds little more than the header.
    std::filesystem::resize_file(store, 4ULL << 30);
    std::string base = store.string();
    // Drops the 4 characters of ".sto" to get the base name the checker expects.
    base.resize(base.size() - 4);
    // 1ULL << 30 is one GiB, a quarter of the file's size. LC_ALL=C keeps the message in English.
    const ProgramRun run = runProgram({base}, {"LC_ALL=C"}, dir, false, 1ULL << 30);
    EXPECT_EQ(run.status, 6) << run.out << run.err;
    // Only a search for the message, since the other lines are not what this test checks.
    EXPECT_NE(run.out.find("There is insufficient memory to check the certificate chains."),
              std::string::npos)
        << run.out;
}

// A bad argument gives status 39, and the reason goes to standard error with its message code and
// the quoted argument.
TEST(EndToEndReports, ServicesReasonsGoToStandardError) {
    KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
    TempDir dir;
    const ProgramRun run = runProgram({"relative"}, {}, dir);
    EXPECT_EQ(run.status, 39);
    EXPECT_NE(run.err.find("KVX20007027:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("'relative'"), std::string::npos) << run.err;
}

TEST(EndToEndTrace, TraceDirectoryReceivesRecordsAndDataLines) {
    KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
    TempDir dir;
    TempDir traceDir;
    const std::string store = writeStore(dir, {{cert("CN=Server", "CN=Gone", 0x2A), true}});
    // KVX_TRACE names the directory the trace file is written to.
    const ProgramRun run = runProgram({store}, {"KVX_TRACE=" + traceDir.path().string()}, dir);
    EXPECT_EQ(run.status, 7);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(traceDir.path())) {
        files.push_back(entry.path());
    }
    // A single run leaves exactly one trace file, whose name starts with "kvxchain." and ends in
    // ".trc".
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("kvxchain."));
    EXPECT_EQ(files[0].extension(), ".trc");
    std::ifstream in(files[0]);
    const std::string trace(std::istreambuf_iterator<char>(in), {});
    // Each expected record starts with a space so it matches after any line prefix. Each is
    // searched for on its own, so their order in the file is not checked.
    for (const char* expected : {
             " F000B400 kvxchain Entry",
             " 0007B400 kvxchain Exit rc=7",
             " F000B402 CheckChains Entry",
             " 0007B402 CheckChains Exit rc=7",
             " 0000B403 CheckStoreFile Exit rc=0",
             " 0000B405 FormatSerialNumber Serial Number:         '2A'",
             " 0000B404 DumpCertificate Usage:                 '<All>'",
             " 0000B402 CheckChains Personal Cert Is An Orphan",
             " 0000B400 kvxchain Inputs: argc=2",
         }) {
        EXPECT_NE(trace.find(expected), std::string::npos) << expected;
    }
}

// The fault must end with exit status 50, whole lines on standard output, a message on standard
// error and a complete last trace record.
TEST(EndToEndFault, SignalTakenWhileBlockedOnOutputEndsWith50AndTheTraceKeepsTheExitRecord) {
    KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
    // The checker is stopped in the middle of writing a report (standard output is a full pipe
    // nobody reads, so it waits inside stdio with its lock held) and a SIGSEGV arrives: the
    // fault path must neither hang on that lock nor lose the end of the trace.
    TempDir dir;
    TempDir traceDir;
    std::vector<StoreCert> certs;
    // 60 personal certificates with a missing signer give 60 reports. The missing-signer lines
    // alone, at more than 70 bytes each, exceed the 4096-byte pipe, so the writer must block
    // partway through.
    for (int i = 0; i < 60; ++i) {
        certs.push_back(
            {cert("CN=Server " + std::to_string(i), "CN=Gone CA", static_cast<std::uint8_t>(i + 1)),
             true});
    }
    const std::string store = writeStore(dir, certs);
    const std::string errPath = (dir.path() / "stderr.txt").string();
    // F_SETPIPE_SZ is specific to Linux. Shrinking the pipe to 4096 bytes makes the checker block
    // sooner.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    // The child works like runProgram's, but with execl it keeps the test's environment. setenv
    // runs after fork, so it changes only the child's environment.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        ::close(out[0]);
        ::setenv("KVX_TRACE", traceDir.path().c_str(), 1);
        ::execl(KVX_CHECKER_PATH, KVX_CHECKER_PATH, store.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // Wait until it sits in write(2) on standard output.
    const std::string syscallFile = "/proc/" + std::to_string(pid) + "/syscall";
    // This polls /proc/<pid>/syscall up to 2000 times, 5 ms apart, for at most about 10 seconds.
    // It waits for system call number 1 with first argument 0x1, which on x86-64 is write on
    // standard output.
    bool blocked = false;
    for (int tries = 0; tries < 2000 && !blocked; ++tries) {
        std::ifstream in(syscallFile);
        std::string number, fd;
        in >> number >> fd;
        blocked = number == "1" && fd == "0x1";
        if (!blocked) {
            ::usleep(5000);
        }
    }
    // EXPECT rather than ASSERT, so the signal is still sent and the child reaped even if it never
    // blocked.
    EXPECT_TRUE(blocked) << "kvxchain never waited on its output";
    ::kill(pid, SIGSEGV);
    // Reading only after the signal keeps the checker blocked until the fault arrives. Reading
    // then lets the fault path finish its writes, and stops when the child exits.
    const std::string printed = readAll(out[0]);
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Dying by the signal would mean the fault path never ran; it must end the process with a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 50);
    // A newline as the last byte shows only whole lines reached the pipe.
    EXPECT_EQ(printed.back(), '\n'); // whole lines only

    std::ifstream err(errPath);
    const std::string errText(std::istreambuf_iterator<char>(err), {});
    // Only the prefix is compared, since the faulting address changes from run to run.
    EXPECT_TRUE(errText.starts_with("KVX20007032: program fault, signal 11 at address "))
        << errText;

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(traceDir.path())) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0]);
    const std::string trace(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n');
    const std::vector<std::string> lines = linesOf(trace);
    // The fault path still writes the exit record as the last trace line.
    EXPECT_TRUE(lines.back().ends_with(" 7032B400 kvxchain Exit rc=536899634")) << lines.back();
    for (const std::string& line : lines) {
        // Every line must be longer than 27 characters, with '-' at index 4 and a space at index
        // 26. This fixed prefix shape shows no record was cut or mixed with another.
        ASSERT_TRUE(line.size() > 27 && line[4] == '-' && line[26] == ' ') << line;
    }
}

} // namespace
} // namespace kvx::chain
