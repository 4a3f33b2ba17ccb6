// SPDX-License-Identifier: Apache-2.0
// kvxstore complete --json: the one document on standard output, whatever the run did.
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include "complete_fixture.h"
#include "kvx/storetool/store_tool.h"
#include "kvx/text/hex.h"

namespace kvx::storetool {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Checks the document that runComplete writes to standard output when --json is given. The
// CompleteJson fixture runs the command in process with --json appended and an empty default
// source, so only the --from paths can supply certificates, and it returns status, output and
// error text. The first test compares the whole document and the store bytes afterwards for each
// way a run ends. The others check the escaping of names and paths, a document with status 8 when
// the write is refused, and no document at all when a run fails before its analysis. sha1Hex gives
// the hex SHA-1 of a DER encoding, as the sha1 field shows it.
std::string sha1Hex(const Bytes& der) {
    std::uint8_t digest[SHA_DIGEST_LENGTH];
    SHA1(der.data(), der.size(), digest);
    return text::hexBytes(digest);
}

class CompleteJson : public ::testing::Test {
protected:
    Chain chain;
    testsupport::TempDir dir;

    struct Run {
        int status;
        std::string out, err;
    };
    // The hook, if set, is called at each write step so that a test can change files mid-write;
    // --json goes last, after every option the case gives.
    Run complete(std::vector<std::string> args, const posix::WriteStepHook& hook = {}) {
        args.push_back("--json");
        std::ostringstream out, err;
        CompleteSettings settings;
        settings.writeHook = hook;
        // Pointing the default source at an empty directory keeps certificates from outside the
        // test out of every run.
        settings.defaultSource = (dir.path() / "no-trust-store").string();
        fs::create_directories(settings.defaultSource);
        const int status = runComplete(args, out, err, text::CodeSet("UTF-8"), settings);
        return {status, out.str(), err.str()};
    }
    std::string path(const char* name) const { return (dir.path() / name).string(); }
    // The JSON object for one added certificate, with fields in the tool's order. The issuer is
    // fixed because Mid CA and Root CA are both issued by the root, and signedCount is 1 because,
    // in these runs, each added CA signs exactly one certificate whose signer was missing.
    std::string added(const IssuedCert& cert, const std::string& subject, const char* source,
                      const std::string& signs, int round) const {
        return "{\"subject\": \"" + subject + "\", \"issuer\": \"Root CA, Example\", \"sha1\": \"" +
               sha1Hex(cert.der) + "\", \"source\": \"" + path(source) + "\", \"signs\": \"" +
               signs + "\", \"signedCount\": 1, \"round\": " + std::to_string(round) +
               ", \"chosen\": \"the only certificate of that name in the sources; its key "
               "verifies the signature\"}";
    }
};

// The document for each way a run ends: nothing missing, two rounds written in place, a dry run,
// --out, and signers still missing with the reasons of each certificate not taken.
TEST_F(CompleteJson, SaysWhatWasAddedMissedAndWritten) {
    // Same subject as Mid CA and a CA too, but with a new key, so its key cannot verify the
    // signatures on Server and Client.
    const IssuedCert wrongKey = CertificateBuilder{}
                                    .subject("CN=Mid CA, O=Example")
                                    .key(testsupport::newKey())
                                    .ca()
                                    .serial({0x09})
                                    .signedBy(chain.root)
                                    .build();
    // Same subject again but not a CA, so it is reported with the reason "not a CA".
    const IssuedCert notCa = CertificateBuilder{}
                                 .subject("CN=Mid CA, O=Example")
                                 .serial({0x0A})
                                 .signedBy(chain.root)
                                 .build();
    dir.write("mid.pem", pemOf({&chain.mid}));
    dir.write("root.pem", pemOf({&chain.root}));
    dir.write("wrong-key.pem", pemOf({&wrongKey}));
    dir.write("not-ca.pem", pemOf({&notCa}));
    const std::string sto = path("key.sto");
    // Mid CA is added in round 1 for Server, the root in round 2 for Mid CA.
    const std::string twoRounds =
        "[\n    " + added(chain.mid, "Mid CA, Example", "mid.pem", "Server", 1) + ",\n    " +
        added(chain.root, "Root CA, Example", "root.pem", "Mid CA", 2) + "\n  ]";
    // Builds the full expected document. written and backup take JSON null or a quoted path, and
    // dryRun takes the bare word true or false.
    const auto document = [&sto](int certificates, int missing, const std::string& addedList,
                                 const std::string& stillMissing, const char* dryRun,
                                 const std::string& written, const std::string& backup,
                                 int status) {
        return "{\n  \"format\": \"kvxstore-complete/1\",\n  \"store\": \"" + sto +
               "\",\n  \"certificates\": " + std::to_string(certificates) +
               ",\n  \"missingAtStart\": " + std::to_string(missing) +
               ",\n  \"added\": " + addedList + ",\n  \"stillMissing\": " + stillMissing +
               ",\n  \"dryRun\": " + dryRun + ",\n  \"written\": " + written +
               ",\n  \"backup\": " + backup + ",\n  \"status\": " + std::to_string(status) +
               "\n}\n";
    };
    // Adds quotes without escaping anything, which is enough for these paths because they hold no
    // quote or backslash.
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    // A store of the leaf alone lacks Mid CA. Once Mid CA is added, its own signer, the root, is
    // missing, which makes the second round while missingAtStart stays 1.
    const Bytes leafOnly = storeBytes({{&chain.leaf, true}});

    // storeAfter is the expected content of key.sto after the run. In the last case, Server and
    // Client both lack Mid CA, so there are two entries, each listing both rejected sources, with
    // status 7 and nothing written.
    const struct {
        const char* name;
        Bytes store;
        std::vector<std::string> args;
        std::string expected;
        Bytes storeAfter;
    } cases[] = {
        {"nothing missing",
         storeBytes({{&chain.root}, {&chain.mid}, {&chain.leaf, true}}),
         {sto, "--from", path("mid.pem")},
         document(3, 0, "[]", "[]", "false", "null", "null", 0),
         storeBytes({{&chain.root}, {&chain.mid}, {&chain.leaf, true}})},
        {"added in two rounds, in place",
         leafOnly,
         {sto, "--from", path("mid.pem"), "--from", path("root.pem")},
         document(1, 1, twoRounds, "[]", "false", quoted(sto), quoted(sto + ".bak"), 0),
         storeBytes({{&chain.leaf, true}, {&chain.mid}, {&chain.root}})},
        {"dry run",
         leafOnly,
         {sto, "--from", path("mid.pem"), "--from", path("root.pem"), "--dry-run"},
         document(1, 1, twoRounds, "[]", "true", "null", "null", 0),
         leafOnly},
        {"--out",
         leafOnly,
         {sto, "--from", path("mid.pem"), "--from", path("root.pem"), "--out", path("new.sto")},
         document(1, 1, twoRounds, "[]", "false", quoted(path("new.sto")), "null", 0),
         leafOnly},
        {"still missing, with the certificates not taken",
         storeBytes({{&chain.root}, {&chain.leaf}, {&chain.client, true}}),
         {sto, "--from", path("wrong-key.pem"), "--from", path("not-ca.pem")},
         document(3, 2, "[]",
                  "[\n    {\"signer\": \"Mid CA, Example\", \"signerOf\": \"Server\", "
                  "\"serial\": \"03\", \"notCompleted\": null, \"notTaken\": [{\"source\": \"" +
                      path("wrong-key.pem") +
                      "\", \"reason\": \"its key does not verify the signature\"}, "
                      "{\"source\": \"" +
                      path("not-ca.pem") +
                      "\", \"reason\": \"not a CA\"}]},\n"
                      // A personal certificate's signer goes by its display name.
                      "    {\"signer\": \"Mid CA\", \"signerOf\": \"Client\", \"serial\": "
                      "\"04\", \"notCompleted\": null, \"notTaken\": [{\"source\": \"" +
                      path("wrong-key.pem") +
                      "\", \"reason\": \"its key does not verify the signature\"}, "
                      "{\"source\": \"" +
                      path("not-ca.pem") + "\", \"reason\": \"not a CA\"}]}\n  ]",
                  "false", "null", "null", 7),
         storeBytes({{&chain.root}, {&chain.leaf}, {&chain.client, true}})},
    };
    // Files from the previous case are removed first, because an existing key.sto.bak would push
    // the backup to a numbered name and an existing new.sto would be refused by --out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"key.sto", "key.sto.bak", "new.sto"})
            fs::remove(dir.path() / name);
        // key.sto is rewritten for every case because the in-place case changes it.
        dir.write("key.sto", c.store);
        const Run run = complete(c.args);
        EXPECT_EQ(run.out, c.expected) << run.err;
        EXPECT_EQ(testsupport::readFile(sto), c.storeAfter);
        // Only the --out case may create new.sto; it holds the completed store, with the leaf
        // first and then Mid CA and the root in the order they were added.
        if (std::find(c.args.begin(), c.args.end(), "--out") != c.args.end())
            EXPECT_EQ(testsupport::readFile(path("new.sto")),
                      storeBytes({{&chain.leaf, true}, {&chain.mid}, {&chain.root}}));
        else
            EXPECT_FALSE(fs::exists(path("new.sto")));
    }
}

// Names come from certificates and paths from the command line: neither can end a string, add
// a key or make the document invalid UTF-8.
TEST_F(CompleteJson, NamesAndPathsStayInsideTheirStrings) {
    // A subject holding a line break, a terminal escape sequence, a quote and a backslash. It is a
    // CA, so it can be the missing signer that gets added.
    const IssuedCert odd = CertificateBuilder{}
                               .subject("CN=Evil\n\x1b[2J\"CA\\")
                               .key(testsupport::newKey())
                               .ca()
                               .signedBy(chain.root)
                               .build();
    // Signed by odd, so odd is the signer this store lacks. odd's own signer, the root, is in no
    // source, which leaves a signer missing after the run.
    const IssuedCert below = CertificateBuilder{}
                                 .subject("CN=Server, O=Example")
                                 .key(testsupport::newKey())
                                 .signedBy(odd)
                                 .build();
    // The store name holds a quote and a byte that is not valid UTF-8 on its own.
    dir.write("key\"\xff.sto", storeBytes({{&below, true}}));
    // The source name holds a backslash and a control character.
    dir.write("ca \\ \x01.pem", pemOf({&odd}));
    const Run run =
        complete({path("key\"\xff.sto"), "--from", path("ca \\ \x01.pem"), "--dry-run"});
    EXPECT_EQ(run.status, 7) << run.err; // the root is not in the sources
    const std::string directory = dir.path().string();
    for (const std::string& part : {"\"store\": \"" + directory + "/key\\\"?.sto\"",
                                    std::string("Evil\\u000A\\u001B[2J\\\"\\\"CA\\\\"),
                                    "\"source\": \"" + directory + "/ca \\\\ \\u0001.pem\""})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    // Nothing but the document's own line breaks is a control character, and every byte is
    // ASCII here (no name of this run holds more).
    for (const char c : run.out)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
}

// The analysis is done and reported even when its result cannot be placed: the document says what
// would have been added, that nothing was written, and status 8.
TEST_F(CompleteJson, AResultThatCannotBeWrittenIsStillReportedWithStatus8) {
    // The store lacks Mid CA and mid.pem supplies it, so the analysis has something to write.
    const Bytes original = storeBytes({{&chain.root}, {&chain.leaf, true}});
    const std::string sto = dir.write("key.sto", original).string();
    dir.write("mid.pem", pemOf({&chain.mid}));
    // Once the tool has opened the store's directory, bytes are appended to the store, so it no
    // longer matches what was read and the replacement is refused.
    const Run run = complete({sto, "--from", path("mid.pem")}, [&sto](posix::WriteStep step) {
        if (step == posix::WriteStep::DirectoryOpened)
            std::ofstream(sto, std::ios::binary | std::ios::app) << "someone else's bytes";
    });
    EXPECT_EQ(run.status, 8);
    EXPECT_NE(run.err.find("it changed while it was being completed"), std::string::npos)
        << run.err;
    // The addition is still listed even though nothing was written.
    EXPECT_NE(run.out.find("\"added\": [\n    {\"subject\": \"Mid CA, Example\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"dryRun\": false,\n  \"written\": null,\n  \"backup\": null,\n  "
                           "\"status\": 8\n}\n"),
              std::string::npos)
        << run.out;
}

// Each run stops before the analysis: 3 for a missing store, 4 for an empty one, and 1 for a bad
// --from path or an unknown option. Standard output stays empty and the reason goes to standard
// error.
TEST_F(CompleteJson, FailuresBeforeTheAnalysisWriteNoDocument) {
    // The string_view overload of write makes a file of zero bytes.
    dir.write("empty.sto", std::string_view());
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {{{path("missing.sto")}, 3},
                 {{path("empty.sto")}, 4},
                 {{path("empty.sto"), "--from", path("nowhere")}, 1},
                 {{path("empty.sto"), "--frobnicate"}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Run run = complete(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

} // namespace
} // namespace kvx::storetool
