// SPDX-License-Identifier: Apache-2.0
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kvx/svc/system_services.h"
#include "kvx/testsupport/temp_dir.h"

namespace kvx::svc {
namespace {

// Starts the services the way a command invoked as `command` does.
void startAs(SystemServices& services, std::string command) {
    // The array points into this function's own copy of `command`, and argc 1 with a
    // null-terminated argv matches what a program's main receives.
    char* argv[] = {command.data(), nullptr};
    services.SvcProgramInit(1, argv, 0);
}

// Checker results 0 to 8 pass through unchanged. Each own reason exits with its low byte, so
// REASON_BAD_ARGUMENT_COUNT exits with 36. A foreign code exits with kFailureExitStatus when its
// low byte would read as 0 or as a checker result. Otherwise the low byte is kept, so 0x1FF gives
// 0xFF.
TEST(ExitStatus, FailuresNeverReadAsSuccessOrAsAnotherCheckerResult) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0, 0},
        {7, 7},
        {8, 8},
        {REASON_BAD_ARGUMENT_COUNT, 36},
        {REASON_BAD_ARGUMENT, 39},
        {REASON_NOT_AUTHORIZED, 0x78},
        {0x20007000, kFailureExitStatus}, // a foreign code whose low byte is 0
        {0x80000005, kFailureExitStatus}, // ... or would read as "could not open the store"
        {0x1FF, 0xFF},
    };
    for (const auto& [rc, status] : cases) {
        EXPECT_EQ(exitStatusFor(rc), status) << std::hex << rc;
    }
    // The low byte of every own reason must be above 8, so that no own failure can exit with a
    // checker's result.
    for (const std::uint32_t own :
         {REASON_BAD_ARGUMENT_COUNT, REASON_BAD_ARGUMENT, REASON_INIT_FAILED, REASON_PROGRAM_FAULT,
          REASON_NOT_AUTHORIZED, REASON_AUTH_CHECK_FAILED}) {
        EXPECT_GT(own & 0xFF, 8u) << std::hex << own;
    }
}

TEST(Authorization, RootOrMembersOfTheAdministratorsGroup) {
    // "root" is a group on every system; it stands in for the administrators' group here.
    const group* rootGroup = ::getgrnam("root");
    ASSERT_NE(rootGroup, nullptr);
    const unsigned gid = rootGroup->gr_gid;
    // Uid 0 passes with an empty group list. Any other uid passes only if its list holds the gid
    // of the named group: 100 and 1000 do not match root's gid.
    EXPECT_EQ(authorizationFor(0, {}, "root"), REASON_OK);
    EXPECT_EQ(authorizationFor(1000, {100, gid}, "root"), REASON_OK);
    EXPECT_EQ(authorizationFor(1000, {100, 1000}, "root"), REASON_NOT_AUTHORIZED);
    // A group name that does not resolve denies even a list that holds root's gid.
    EXPECT_EQ(authorizationFor(1000, {gid}, "no-such-group-kvx"), REASON_NOT_AUTHORIZED);
}

TEST(ReasonText, InsertsTakeTheArgumentAndTheCommand) {
    MessageInsertBlock inserts;
    // A default-built block carries the four-byte eyecatcher.
    EXPECT_EQ(std::string(inserts.eyecatcher, 4), "VOVO");
    inserts.stringInserts[0] = "rel/key";
    inserts.stringInserts[1] = "kvxchain";
    // Insert 0 is the bad argument and insert 1 is the command. Both must appear quoted in the
    // text.
    const std::string text = reasonText(REASON_BAD_ARGUMENT, inserts);
    EXPECT_NE(text.find("'rel/key'"), std::string::npos) << text;
    EXPECT_NE(text.find("'kvxchain'"), std::string::npos) << text;
    // With empty inserts, no unfilled '%' placeholder may be left in the text.
    EXPECT_EQ(reasonText(REASON_BAD_ARGUMENT, MessageInsertBlock{}).find("%"), std::string::npos);
}

TEST(Trace, ActiveOnlyForADirectoryAndWritesOneLinePerRecord) {
    testsupport::TempDir dir;
    ::unsetenv("KVX_TRACE");
    {
        SystemServices inactive;
        // With KVX_TRACE unset, nothing is traced.
        EXPECT_FALSE(inactive.SvcTraceActive());
    }
    ::setenv("KVX_TRACE", dir.file("not-a-directory").c_str(), 1);
    {
        SystemServices inactive;
        // A path that is not a directory also leaves the trace off.
        EXPECT_FALSE(inactive.SvcTraceActive());
    }
    ::setenv("KVX_TRACE", dir.path().c_str(), 1);
    {
        SystemServices services;
        startAs(services, "/opt/bin/kvxtool");
        ASSERT_TRUE(services.SvcTraceActive());
        services.SvcTraceEntry(0xF000B409, "ShowMessage");
        // The '%' inside the argument must come out literally, so the format is applied once, to
        // the format string only.
        services.SvcTraceData(45, 9, "ShowMessage", "value=%d text='%s'", 42, "x%y");
        // A name from a certificate: a line feed, an escape sequence, a C1 control in UTF-8.
        services.SvcTraceData(45, 9, "ShowMessage", "name='%s'", "a\nb\x1b[2J\xc2\x9b\xc3\xa9");
        services.SvcTraceExit(0x0007B409, 7, "ShowMessage");
    }
    ::unsetenv("KVX_TRACE");
    const auto file = dir.file("kvxtool." + std::to_string(::getpid()) + ".trc");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // Only the owner may read or write the file. Bits above 0777 are included in the check, so
    // setuid, setgid and sticky must be clear too.
    EXPECT_EQ(status.st_mode & 07777, 0600u); // the trace may hold names of private stores
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Skips the first two space-separated fields of each line and keeps everything after the
        // second space.
        lines.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1)); // drop the stamp
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"F000B409 ShowMessage Entry",
                                               "0000B409 ShowMessage value=42 text='x%y'",
                                               "0000B409 ShowMessage name='a?b?[2J?\xc3\xa9'",
                                               "0007B409 ShowMessage Exit rc=7"}));
}

TEST(Trace, NeverWritesThroughAFileOrLinkThatIsAlreadyThere) {
    // The trace directory may be writable by others, who could plant the names of the next
    // process ids: as a link to a file of root's, or as a file they then read.
    testsupport::TempDir dir;
    testsupport::TempDir elsewhere;
    const auto victim = elsewhere.write("victim", "precious\n");
    const auto traceFile = dir.file("kvxtool." + std::to_string(::getpid()) + ".trc");
    // The three plants are a link to an existing file, a dangling link into another directory, and
    // a plain file holding "planted".
    const std::function<void()> plant[] = {
        [&] { std::filesystem::create_symlink(victim, traceFile); },
        [&] { std::filesystem::create_symlink(elsewhere.file("made-by-root"), traceFile); },
        [&] { dir.write(traceFile.filename().string(), "planted\n"); },
    };
    for (const auto& planted : plant) {
        // Clears the previous round's plant so that each round starts from exactly one planted
        // name.
        std::filesystem::remove(traceFile);
        planted();
        ::setenv("KVX_TRACE", dir.path().c_str(), 1);
        {
            SystemServices services;
            startAs(services, "kvxtool");
            // An existing name must make the trace stay off. The entry call on an inactive trace
            // then has to do nothing.
            EXPECT_FALSE(services.SvcTraceActive());
            services.SvcTraceEntry(0xF000B400, "kvxtool");
        }
        ::unsetenv("KVX_TRACE");
        // "precious\n" is 9 bytes: the linked-to file was neither truncated nor appended to.
        EXPECT_EQ(std::filesystem::file_size(victim), 9u);
        // A dangling link must not be followed to create its target.
        EXPECT_FALSE(std::filesystem::exists(elsewhere.file("made-by-root")));
    }
    std::ifstream in(traceFile);
    // The last plant, a plain file, keeps its exact contents.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "planted\n");
}

TEST(Trace, StopsAtItsSizeLimitAndStillRecordsHowTheCommandEnded) {
    testsupport::TempDir dir;
    ::setenv("KVX_TRACE", dir.path().c_str(), 1);
    ::setenv("KVX_TRACE_MAX_MB", "1", 1);
    {
        SystemServices services;
        startAs(services, "kvxtool");
        services.SvcTraceEntry(0xF000B400, "kvxchain");
        const std::string text(100, 'x');
        // 20000 records of about 130 bytes each come to about 2.6 MB, far past the 1 MB limit.
        for (int i = 0; i < 20000; ++i) { // about 2.6 MB
            services.SvcTraceData(45, 2, "CheckChains", "%s", text.c_str());
        }
        services.SvcTraceEntry(0xF000B409, "ShowMessage");
        services.SvcTraceExit(0x0000B409, 0, "ShowMessage");
        services.SvcTraceExit(0x0007B400, 7, "kvxchain");
    }
    ::unsetenv("KVX_TRACE_MAX_MB");
    ::unsetenv("KVX_TRACE");
    const auto bytes =
        testsupport::readFile(dir.file("kvxtool." + std::to_string(::getpid()) + ".trc"));
    const std::string trace(bytes.begin(), bytes.end());
    // The 512 bytes of slack leave room for the cut notice and the closing exit record after the
    // limit.
    EXPECT_LE(trace.size(), (1u << 20) + 512);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n');
    std::vector<std::string> tail;
    // Walks back from the final '\n' to collect the last three lines. `start` is one past the
    // previous newline, and the next `end` is that newline.
    for (std::size_t end = trace.size() - 1, start; tail.size() < 3; end = start - 1) {
        start = trace.rfind('\n', end - 1) + 1;
        const std::string line = trace.substr(start, end - start);
        tail.insert(tail.begin(), line.substr(line.find(' ', line.find(' ') + 1) + 1));
    }
    // After the cut, the nested ShowMessage entry and exit are dropped. One cut notice appears,
    // and the outermost exit is still written.
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "0000B402 CheckChains " + std::string(100, 'x'),
                        "00000000 - Trace cut here: the trace file reached its limit of 1 MB "
                        "(KVX_TRACE_MAX_MB).",
                        "0007B400 kvxchain Exit rc=7"}));
}

TEST(Trace, SizeLimitIsAWholeNumberOfMegabytes) {
    const std::pair<const char*, std::uint64_t> cases[] = {
        {nullptr, 256ULL << 20}, {"", 256ULL << 20},   {"1", 1ULL << 20},
        {"4096", 4096ULL << 20}, {"0", 256ULL << 20},  {"-1", 256ULL << 20},
        {"12x", 256ULL << 20},   {" 5", 256ULL << 20}, {"99999999999999999999", 256ULL << 20},
    };
    for (const auto& [setting, bytes] : cases) {
        // Only plain decimal digits give value << 20, so "4096" gives 4 GiB. Unset, empty, zero,
        // negative, trailing junk, a leading space or an overflowing number all fall back to 256
        // MB.
        EXPECT_EQ(traceLimitBytes(setting), bytes) << (setting ? setting : "(unset)");
    }
}

TEST(Banner, NamesTheProductAndTheCommand) {
    SystemServices services;
    startAs(services, "/usr/bin/kvxchain");
    std::ostringstream captured;
    // Redirects std::cout into the string stream. The old buffer is put back before asserting so
    // that later output is not lost.
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    services.SvcShowBanner();
    std::cout.rdbuf(previous);
    // The banner uses the base name of argv[0], not its full path.
    EXPECT_EQ(captured.str(), "Corvane Tessel - kvxchain: Check Certificate Chains\n");
}

} // namespace
} // namespace kvx::svc
