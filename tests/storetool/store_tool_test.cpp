// SPDX-License-Identifier: Apache-2.0
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"
#include "kvx/storetool/store_tool.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/certificate_files.h"
#include "kvx/testsupport/temp_dir.h"

namespace kvx::storetool {
namespace {

using certstore::StoreWriter;
using testsupport::CertificateBuilder;
using testsupport::certificatePem;
using testsupport::TempDir;

struct Run {
    int status;
    std::string out, err;
};

Run run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = runStoreTool(args, out, err, text::CodeSet("UTF-8"));
    return {status, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

class StoreToolTest : public ::testing::Test {
protected:
    TempDir dir;
    testsupport::IssuedCert root = CertificateBuilder{}
                                       .subject("CN=Root CA")
                                       .serial({0x0A, 0x0B})
                                       .notBefore(1'600'000'000)
                                       .notAfter(4'102'444'800)
                                       .build();
    testsupport::IssuedCert mid = CertificateBuilder{}.subject("CN=Mid CA").signedBy(root).build();
    testsupport::IssuedCert leaf = CertificateBuilder{}.subject("CN=Leaf").signedBy(mid).build();
};

TEST_F(StoreToolTest, CreateThenListShowsEnumerationOrderAndClasses) {
    const auto pem = dir.write("chain.pem", certificatePem(mid.der) + certificatePem(leaf.der));
    const auto rootDer = dir.write("root.der", root.der);
    const auto sto = dir.file("key.sto").string();

    const auto created =
        run({"create", sto, rootDer.string(), "--personal", "--name", "Mine", pem.string()});
    ASSERT_EQ(created.status, 0) << created.err;

    const auto listed = run({"list", sto});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const auto rows = lines(listed.out);
    ASSERT_EQ(rows.size(), 5u) << listed.out;
    EXPECT_TRUE(rows[0].starts_with("#  Class")) << rows[0];
    // File order root, mid, leaf enumerates leaf, mid, root; --personal applied to the PEM file.
    EXPECT_TRUE(rows[1].starts_with("1  personal  Leaf     Mid CA   01")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("2  personal  Mid CA   Root CA  01")) << rows[2];
    EXPECT_TRUE(rows[3].starts_with("3  root      Root CA  Root CA  0A0B    2020-09-13 12:26:40  "
                                    "2100-01-01 00:00:00"))
        << rows[3];
    EXPECT_TRUE(rows[3].ends_with("  no")) << rows[3];
    EXPECT_TRUE(rows[1].ends_with("  yes")) << rows[1];
    EXPECT_EQ(rows[4], "3 certificate(s)");

    std::uint32_t error = 0;
    const auto store = certstore::Store::open(sto, error);
    ASSERT_TRUE(store);
    EXPECT_EQ(certstore::friendlyDisplayName(store->certificates()[1], certstore::NameKind::Subject,
                                             text::CodeSet("UTF-8")),
              "Mine");
}

TEST_F(StoreToolTest, IntermediateClassWhenIssuerDiffers) {
    const auto midDer = dir.write("mid.der", mid.der);
    const auto sto = dir.file("mid.sto").string();
    ASSERT_EQ(run({"create", sto, midDer.string()}).status, 0);
    const auto rows = lines(run({"list", sto}).out);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows[1].starts_with("1  intermediate  Mid CA   Root CA")) << rows[1];
}

TEST_F(StoreToolTest, ListShowsControlCharactersOfNamesAsQuestionMarks) {
    const auto forged = CertificateBuilder{}.subject("CN=Evil\nCA\x1b[2J").build();
    const auto sto = dir.file("evil.sto").string();
    ASSERT_EQ(run({"create", sto, dir.write("evil.der", forged.der).string()}).status, 0);
    const auto rows = lines(run({"list", sto}).out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].starts_with("1  root   Evil?CA?[2J  Evil?CA?[2J")) << rows[1];
}

struct BadCall {
    const char* name;
    std::vector<std::string> args; // "@" stands for the temporary directory
    int status;
    const char* message;
    friend std::ostream& operator<<(std::ostream& out, const BadCall& c) { return out << c.name; }
};

class StoreToolErrors : public StoreToolTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(StoreToolErrors, FailsWithClearMessage) {
    dir.write("garbage.pem", "hello");
    // Inputs that are no certificate file: one that would block a reader, one over the size
    // limit (sparse, so it costs no disk).
    ASSERT_EQ(::mkfifo(dir.file("fifo.pem").c_str(), 0600), 0);
    std::filesystem::resize_file(dir.write("huge.pem", ""), 65 * 1024 * 1024);
    dir.write("root.der", root.der);
    using namespace std::string_literals;
    dir.write("bad.sto", "\0\0\0\0CERT\x20\0\0\0"s);
    std::vector<std::string> args;
    for (auto arg : GetParam().args) {
        if (arg.starts_with("@"))
            arg = dir.path().string() + arg.substr(1);
        args.push_back(arg);
    }
    const auto result = run(args);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.sto"))) << "no output is made";
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreToolErrors,
    ::testing::Values(
        BadCall{"NoCommand", {}, 1, "Usage: kvxstore"},
        BadCall{"UnknownCommand", {"frobnicate"}, 1, "unknown command frobnicate"},
        BadCall{"CreateWithoutFiles", {"create", "@/x.sto"}, 1, "no certificate file given"},
        BadCall{"CreateMissingInput", {"create", "@/x.sto", "@/none.pem"}, 2, "cannot read"},
        BadCall{"CreateFifoInput",
                {"create", "@/x.sto", "@/fifo.pem"},
                2,
                "fifo.pem: not a regular file"},
        BadCall{"CreateDeviceInput",
                {"create", "@/x.sto", "/dev/zero"},
                2,
                "cannot read /dev/zero: not a regular file"},
        BadCall{"CreateHugeInput", {"create", "@/x.sto", "@/huge.pem"}, 2, "larger than 64 MB"},
        BadCall{
            "CreateGarbageInput", {"create", "@/x.sto", "@/garbage.pem"}, 2, "not a certificate"},
        BadCall{"NameWithoutText", {"create", "@/x.sto", "--name"}, 1, "--name needs a text"},
        BadCall{"UnknownOption", {"create", "@/x.sto", "--frob"}, 1, "unknown option --frob"},
        BadCall{
            "UnwritableOutput", {"create", "@/no/such/dir/x.sto", "@/root.der"}, 2, "cannot write"},
        BadCall{"ListMissing", {"list", "@/none.sto"}, 2, "error 0x80092003"},
        BadCall{"ListBroken", {"list", "@/bad.sto"}, 2, "error 0x80093102"},
        BadCall{"ListTwoFiles", {"list", "a", "b"}, 1, "exactly one store file"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// What lies at the output's name before create: an earlier store, or a link someone planted
// there (in a sticky world-writable directory, to a file only the caller may write).
struct OutputCase {
    const char* name;
    enum Existing { File, LinkToFile, LinkToNothing } existing;
    bool force;
    int status;
    const char* message;
    friend std::ostream& operator<<(std::ostream& out, const OutputCase& c) {
        return out << c.name;
    }
};

class CreateOutput : public StoreToolTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(CreateOutput, IsANewFileNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    const OutputCase& c = GetParam();
    const auto der = dir.write("root.der", root.der);
    const fs::path precious = dir.write("precious", "only root may write this");
    const fs::path sto = dir.file("new.sto");
    switch (c.existing) {
    case OutputCase::File:
        dir.write("new.sto", "an earlier store");
        break;
    case OutputCase::LinkToFile:
        fs::create_symlink(precious, sto);
        break;
    case OutputCase::LinkToNothing:
        fs::create_symlink(dir.file("absent"), sto);
        break;
    }
    struct stat before {};
    ASSERT_EQ(::lstat(sto.c_str(), &before), 0);
    std::vector<std::string> args{"create", sto.string(), der.string()};
    if (c.force)
        args.insert(args.begin() + 2, "--force");

    const auto result = run(args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(testsupport::readFile(precious).size(), 24u) << "the link's target is untouched";
    EXPECT_FALSE(fs::exists(dir.file("absent")));
    struct stat after {};
    ASSERT_EQ(::lstat(sto.c_str(), &after), 0);
    if (c.status == 0) {
        EXPECT_TRUE(S_ISREG(after.st_mode)) << "the name now holds a regular file";
        EXPECT_NE(after.st_ino, before.st_ino);
        std::uint32_t error = 0;
        const auto store = certstore::Store::open(sto.string(), error);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->certificates().size(), 1u);
    } else {
        EXPECT_EQ(after.st_ino, before.st_ino) << "what was there stays";
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.sto", "precious", "root.der"}))
        << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateOutput,
    ::testing::Values(OutputCase{"ExistingFileRefused", OutputCase::File, false, 2,
                                 "new.sto exists; give --force to replace it"},
                      OutputCase{"ExistingFileReplacedWithForce", OutputCase::File, true, 0, ""},
                      OutputCase{"PlantedLinkRefused", OutputCase::LinkToFile, false, 2,
                                 "new.sto exists; give --force to replace it"},
                      OutputCase{"PlantedLinkReplacedNotFollowedWithForce", OutputCase::LinkToFile,
                                 true, 0, ""},
                      OutputCase{"DanglingLinkRefused", OutputCase::LinkToNothing, false, 2,
                                 "new.sto exists; give --force to replace it"},
                      OutputCase{"DanglingLinkReplacedNotFollowedWithForce",
                                 OutputCase::LinkToNothing, true, 0, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StoreToolTest, CreateRefusesFlagWithoutFollowingFileAndWritesNothing) {
    const auto der = dir.write("root.der", root.der);
    const auto sto = dir.file("x.sto");
    const auto result = run({"create", sto.string(), der.string(), "--personal"});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(sto));
}

TEST_F(StoreToolTest, ProgramEndToEnd) {
    const auto der = dir.write("root.der", root.der);
    const auto sto = dir.file("p.sto").string();
    auto exitStatus = [](const std::string& command, std::string& output) {
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string output;
    EXPECT_EQ(exitStatus(std::string(KVX_STORE_TOOL_PATH) + " --help", output), 0);
    EXPECT_NE(output.find("kvxstore list STORE.sto"), std::string::npos);
    EXPECT_EQ(exitStatus(std::string(KVX_STORE_TOOL_PATH) + " create '" + sto + "' '" +
                             der.string() + "'",
                         output),
              0);
    output.clear();
    EXPECT_EQ(exitStatus(std::string(KVX_STORE_TOOL_PATH) + " list '" + sto + "'", output), 0);
    EXPECT_NE(output.find("Root CA"), std::string::npos) << output;
    output.clear();
    // A device as input is refused with a sentence, not ended by running out of memory.
    EXPECT_EQ(
        exitStatus(std::string(KVX_STORE_TOOL_PATH) + " create '" + sto + ".2' /dev/zero 2>&1",
                   output),
        2);
    EXPECT_NE(output.find("cannot read /dev/zero: not a regular file"), std::string::npos)
        << output;
    output.clear();
    EXPECT_EQ(exitStatus(std::string(KVX_STORE_TOOL_PATH) + " list /nonexistent 2>&1", output), 2);
    EXPECT_NE(output.find("0x80092003"), std::string::npos) << output;
}

} // namespace
} // namespace kvx::storetool
