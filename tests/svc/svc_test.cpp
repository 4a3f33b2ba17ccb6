// SPDX-License-Identifier: Apache-2.0
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kvx/svc/system_services.h"
#include "kvx/testsupport/temp_dir.h"

namespace kvx::svc {
namespace {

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
    EXPECT_EQ(authorizationFor(0, {}, "root"), REASON_OK);
    EXPECT_EQ(authorizationFor(1000, {100, gid}, "root"), REASON_OK);
    EXPECT_EQ(authorizationFor(1000, {100, 1000}, "root"), REASON_NOT_AUTHORIZED);
    EXPECT_EQ(authorizationFor(1000, {gid}, "no-such-group-kvx"), REASON_NOT_AUTHORIZED);
}

TEST(ReasonText, InsertsTakeTheArgumentAndTheCommand) {
    MessageInsertBlock inserts;
    EXPECT_EQ(std::string(inserts.eyecatcher, 4), "VOVO");
    inserts.stringInserts[0] = "rel/key";
    inserts.stringInserts[1] = "kvxchain";
    const std::string text = reasonText(REASON_BAD_ARGUMENT, inserts);
    EXPECT_NE(text.find("'rel/key'"), std::string::npos) << text;
    EXPECT_NE(text.find("'kvxchain'"), std::string::npos) << text;
    EXPECT_EQ(reasonText(REASON_BAD_ARGUMENT, MessageInsertBlock{}).find("%"), std::string::npos);
}

TEST(Trace, ActiveOnlyForADirectoryAndWritesOneLinePerRecord) {
    testsupport::TempDir dir;
    ::unsetenv("KVX_TRACE");
    {
        SystemServices inactive;
        EXPECT_FALSE(inactive.SvcTraceActive());
    }
    ::setenv("KVX_TRACE", dir.file("not-a-directory").c_str(), 1);
    {
        SystemServices inactive;
        EXPECT_FALSE(inactive.SvcTraceActive());
    }
    ::setenv("KVX_TRACE", dir.path().c_str(), 1);
    {
        SystemServices services;
        char name[] = "/opt/bin/kvxtool";
        char* argv[] = {name, nullptr};
        services.SvcProgramInit(1, argv, 0);
        ASSERT_TRUE(services.SvcTraceActive());
        services.SvcTraceEntry(0xF000B409, "ShowMessage");
        services.SvcTraceData(45, 9, "ShowMessage", "value=%d text='%s'", 42, "x%y");
        services.SvcTraceExit(0x0007B409, 7, "ShowMessage");
    }
    ::unsetenv("KVX_TRACE");
    const auto file = dir.file("kvxtool." + std::to_string(::getpid()) + ".trc");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1)); // drop the stamp
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"F000B409 ShowMessage Entry",
                                               "0000B409 ShowMessage value=42 text='x%y'",
                                               "0007B409 ShowMessage Exit rc=7"}));
}

TEST(Banner, NamesTheProductAndTheCommand) {
    SystemServices services;
    char name[] = "/usr/bin/kvxchain";
    char* argv[] = {name, nullptr};
    services.SvcProgramInit(1, argv, 0);
    std::ostringstream captured;
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    services.SvcShowBanner();
    std::cout.rdbuf(previous);
    EXPECT_EQ(captured.str(), "Corvane Tessel - kvxchain: Check Certificate Chains\n");
}

} // namespace
} // namespace kvx::svc
