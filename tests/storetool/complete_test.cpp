// SPDX-License-Identifier: Apache-2.0
// kvxstore complete: what it adds, prints and writes, and what it refuses.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include "complete_fixture.h"
#include "kvx/storetool/store_file.h"
#include "kvx/storetool/store_image.h"
#include "kvx/storetool/store_tool.h"
#include "kvx/testsupport/unprivileged_user.h"
#include "kvx/text/hex.h"

namespace kvx::storetool {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Tests kvxstore complete, mostly by calling runComplete in process with UTF-8 output and twice
// through the built programs. The CompleteTest fixture gives each test a fresh chain and temporary
// directory, and sources() writes a folder for --from. The tests cover how missing signers are
// found over rounds in --from and default sources, the text report, in-place replacement that
// keeps every original byte, the file mode and numbered backups, --dry-run and --out, and refusals
// with the checker's exit codes. They also cover write faults, among them links, a full disk, a
// swapped directory and a store changed meanwhile, which must leave the original store and its
// folder as they were.
struct Result {
    int status;
    std::string out, err;
};

// Without a settings argument the command runs on CompleteSettings' defaults; tests that must
// control the default source or hook the write pass their own.
Result complete(const std::vector<std::string>& args, const CompleteSettings& settings = {}) {
    std::ostringstream out, err;
    const int status = runComplete(args, out, err, text::CodeSet("UTF-8"), settings);
    return {status, out.str(), err.str()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string sha1Hex(const Bytes& der) {
    std::uint8_t digest[SHA_DIGEST_LENGTH];
    SHA1(der.data(), der.size(), digest);
    return text::hexBytes(digest);
}

// A store that cannot be opened counts as 0 certificates, so a count check also fails when a write
// left a broken store.
std::size_t certificateCount(const fs::path& store) {
    std::uint32_t error = 0;
    const auto opened = certstore::Store::open(store.string(), error);
    return opened ? opened->certificates().size() : 0;
}

class CompleteTest : public ::testing::Test {
protected:
    Chain chain;
    testsupport::TempDir dir;

    // Writes each file with its raw content into dir/name and returns that folder; a later call
    // with the same name reuses the folder and overwrites files of the same name.
    fs::path sources(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::string& name = "src") {
        const fs::path folder = dir.path() / name;
        fs::create_directories(folder);
        for (const auto& [file, content] : files)
            std::ofstream(folder / file, std::ios::binary) << content;
        return folder;
    }
};

// Of three certificates only the leaf lacks its signer, and the sources also hold an unrelated
// certificate and a file that is no certificate at all.
TEST_F(CompleteTest, FindsAMissingIntermediateInADirectory) {
    // An expired certificate is reported by the check, but is no missing signer.
    const auto expired =
        CertificateBuilder{}.subject("CN=Old").notBeforeIn(-7200).notAfterIn(-3600).build();
    // Linked to nothing in the chain, so it must not be added.
    const auto unrelated = CertificateBuilder{}.subject("CN=Unrelated").build();
    const Bytes original = storeBytes({{&chain.root}, {&expired}, {&chain.leaf, true}});
    const fs::path sto = dir.write("key.sto", original);
    const fs::path src = sources({{"mid.pem", pemOf({&chain.mid})},
                                  {"other.pem", pemOf({&unrelated})},
                                  {"notes.txt", "not a certificate"}});
    fs::create_directory(src / "nested"); // read one level deep only: passed over silently

    const Result run = complete({sto.string(), "--from", src.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The count includes the expired certificate, yet only the leaf's signer is missing.
    EXPECT_TRUE(contains(run.out, "Store " + sto.string() +
                                      ": 3 certificates; the signer of 1 is missing.\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "Added:     Mid CA, Example\n"
                                  "  issuer:  Root CA, Example\n"
                                  "  SHA-1:   " +
                                      sha1Hex(chain.mid.der) +
                                      "\n"
                                      "  source:  " +
                                      (src / "mid.pem").string() +
                                      "\n"
                                      "  signs:   Server (round 1)\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "1 certificate added; no signer is missing now.\n"));
    EXPECT_TRUE(contains(run.out, "the original is kept as " + sto.string() + ".bak.\n"));
    // Standard error holds only the warning for notes.txt: other.pem and the nested folder produce
    // no message.
    EXPECT_EQ(run.err, "kvxstore complete: warning: " + (src / "notes.txt").string() +
                           ": not a certificate (DER, PEM or PKCS#7); passed over\n");

    EXPECT_EQ(testsupport::readFile(sto.string() + ".bak"), original);
    // The added certificate follows the personal leaf, after everything the original held.
    EXPECT_EQ(testsupport::readFile(sto),
              storeBytes({{&chain.root}, {&expired}, {&chain.leaf, true}, {&chain.mid}}));
    // Besides the backup, no temporary file is left beside the store.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"key.sto", "key.sto.bak", "src"}));
}

TEST_F(CompleteTest, ClosesATwoLevelGapInTwoRounds) {
    const fs::path sto = dir.write("key.sto", storeBytes({{&chain.leaf, true}}));
    // A PKCS#7 file as a source, read in the same way as PEM.
    const fs::path p7b = dir.write("mid.p7b", pkcs7Der({chain.mid.der}));
    const fs::path root = dir.write("root.pem", pemOf({&chain.root}));

    // The root can only be found once Mid CA is in the store, so completion takes two rounds.
    const Result run = complete({sto.string(), "--from", p7b.string(), "--from", root.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const auto mid = run.out.find("Added:     Mid CA, Example");
    const auto top = run.out.find("Added:     Root CA, Example");
    ASSERT_NE(mid, std::string::npos) << run.out;
    ASSERT_NE(top, std::string::npos) << run.out;
    // Round 1 is reported before round 2.
    EXPECT_LT(mid, top);
    EXPECT_TRUE(contains(run.out.substr(mid, top - mid), "signs:   Server (round 1)"));
    EXPECT_TRUE(contains(run.out.substr(top), "signs:   Mid CA (round 2)"));
    // The leaf plus the two added CAs.
    EXPECT_EQ(certificateCount(sto), 3u);
}

TEST_F(CompleteTest, NothingFoundLeavesTheStoreAsItWasThenTheDefaultSourceCompletesIt) {
    const Bytes original = storeBytes({{&chain.root}, {&chain.leaf}, {&chain.client, true}});
    const fs::path sto = dir.write("key.sto", original);
    CompleteSettings settings;
    // The default source starts as an empty folder named trust.
    settings.defaultSource = sources({}, "trust").string();

    // With no --from given, only the default source is searched.
    Result run = complete({sto.string()}, settings);
    EXPECT_EQ(run.status, 7) << run.out << run.err;
    // The signer's name as kvxchain reports it: an intermediate's by its whole name, a
    // personal certificate's by display name.
    EXPECT_TRUE(contains(run.out, "Missing:   Mid CA, Example\n"
                                  "  signer of Server (serial 03)\n"
                                  "  no certificate of that name in the sources\n"
                                  "Missing:   Mid CA\n"
                                  "  signer of Client (serial 04)\n"))
        << run.out;
    // With nothing added, the store is not rewritten and no backup is made.
    EXPECT_TRUE(contains(run.out, "0 certificates added; the signer of 2 is still missing.\n"
                                  "Nothing added; " +
                                      sto.string() + " is unchanged.\n"));
    EXPECT_EQ(testsupport::readFile(sto), original);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"key.sto", "trust"}));

    // Mid CA signs both Server and Client, so one addition covers both signers, reported as Server
    // and 1 more.
    std::ofstream(fs::path(settings.defaultSource) / "ca.pem") << pemOf({&chain.mid});
    run = complete({sto.string()}, settings);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, "  signs:   Server and 1 more (round 1)\n")) << run.out;
}

// The original holds an unknown element, properties before and after certificates, a CRL, a CTL
// and trailing bytes. The completed store must equal it byte for byte, with just one certificate
// element spliced in.
TEST_F(CompleteTest, KeepsEveryElementOfTheOriginalByteForByte) {
    const Bytes crl{0x30, 0x03, 0x02, 0x01, 0x07};
    StoreWriter head;
    head.addElement(certstore::CERT_SHA1_HASH_PROP_ID, Bytes(20, 0xAB))
        .addCertificate(chain.root.der)
        .addElement(20, Bytes{1, 2, 3}) // a property this system does not know
        .addElement(certstore::CERT_KEY_PROV_INFO_PROP_ID, keyProviderInfo("qm1-key"))
        .addElement(certstore::CERT_FRIENDLY_NAME_PROP_ID, utf16leZ("QM1 key"))
        .addElement(certstore::CERT_ENHKEY_USAGE_PROP_ID, Bytes{0x30, 0x00})
        .addCertificate(chain.leaf.der)
        .addElement(certstore::CERT_FRIENDLY_NAME_PROP_ID, utf16leZ("revoked"))
        .addElement(certstore::CERT_CRL_PROP_ID, crl)
        .addElement(certstore::CERT_CTL_PROP_ID, crl, 0x10001);
    // A key provider property that belongs to no certificate, the end marker and bytes after
    // it: an added certificate goes before them, or it would take the key and become personal.
    StoreWriter tail;
    tail.addElement(certstore::CERT_KEY_PROV_INFO_PROP_ID, keyProviderInfo("stray"));
    Bytes tailBytes = tail.bytes(); // the stray property, then the end marker
    tailBytes.insert(tailBytes.end(), {'t', 'a', 'i', 'l'});
    // Written without the end marker, so the head's elements can be followed directly by the
    // tail's.
    const Bytes headBytes = head.bytes(false);
    Bytes original = headBytes;
    // Each writer's output starts with the 8-byte file header, as insertionPoint of an empty
    // writer shows, so the tail is taken from its ninth byte on.
    original.insert(original.end(), tailBytes.begin() + 8, tailBytes.end());
    const fs::path sto = dir.write("key.sto", original);
    const fs::path src = sources({{"mid.pem", pemOf({&chain.mid})}});

    const Result run = complete({sto.string(), "--from", src.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    Bytes expected = headBytes;
    // A lone certificate element for Mid CA; its header is dropped below.
    const Bytes added = StoreWriter{}.addCertificate(chain.mid.der).bytes(false);
    expected.insert(expected.end(), added.begin() + 8, added.end());
    // Expected order: the head's elements, the added certificate, then the stray property, the end
    // marker and the trailing bytes as they were.
    expected.insert(expected.end(), tailBytes.begin() + 8, tailBytes.end());
    EXPECT_EQ(testsupport::readFile(sto), expected);
    // The backup is the original, byte for byte.
    EXPECT_EQ(testsupport::readFile(sto.string() + ".bak"), original);

    std::uint32_t error = 0;
    const auto reread = certstore::Store::open(sto.string(), error);
    ASSERT_TRUE(reread) << std::hex << error;
    const auto& certs = reread->certificates();
    // The reader lists the certificates in reverse file order: the added Mid CA, then the leaf,
    // then the root.
    ASSERT_EQ(certs.size(), 3u);
    // The stray key provider property did not attach itself to the added certificate.
    EXPECT_FALSE(certs[0].hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)); // the added CA
    const auto property = [&](std::size_t i, std::uint32_t id) {
        const auto value = certs[i].property(id).value();
        return Bytes(value.begin(), value.end());
    };
    // The leaf keeps the properties written before it.
    EXPECT_EQ(property(1, certstore::CERT_KEY_PROV_INFO_PROP_ID), keyProviderInfo("qm1-key"));
    EXPECT_EQ(property(1, certstore::CERT_FRIENDLY_NAME_PROP_ID), utf16leZ("QM1 key"));
    // The hash property written before the root still belongs to the root.
    EXPECT_EQ(property(2, certstore::CERT_SHA1_HASH_PROP_ID), Bytes(20, 0xAB));
}

// insertionPoint gives the byte offset where a new certificate element goes, or nothing when the
// elements cannot be followed to the end.
TEST(InsertionPoint, FollowsTheElementsAsTheStoreReaderDoes) {
    // A two-byte body makes each element 14 bytes long: 12 bytes of element head and 2 of content.
    const Bytes cert{0x30, 0x00};
    const auto at = [](const StoreWriter& writer, bool endMarker = true) {
        return insertionPoint(writer.bytes(endMarker));
    };
    // For an empty store, the offset lies right after the 8-byte header.
    EXPECT_EQ(at(StoreWriter{}), 8u);
    // Right after the one certificate element, with or without an end marker.
    EXPECT_EQ(at(StoreWriter{}.addCertificate(cert)), 8u + 14);
    EXPECT_EQ(at(StoreWriter{}.addCertificate(cert), false), 8u + 14);
    // Properties wait for the certificate after them; unknown elements wait for nothing.
    EXPECT_EQ(at(StoreWriter{}.addCertificate(cert).addElement(40, cert).addElement(3, cert)),
              8u + 14 + 14);
    // Both elements are passed over: 8 + 28.
    EXPECT_EQ(at(StoreWriter{}.addElement(11, cert).addElement(33, cert)), 8u + 28);
    EXPECT_EQ(insertionPoint(StoreWriter{}.addCertificate(cert).bytes()), 22u);
    // A header cut short, an element head cut short, and an element whose stated length runs past
    // the end of the bytes.
    for (const Bytes& broken :
         {Bytes{0, 0, 0, 0, 'C', 'E', 'R'}, Bytes{0, 0, 0, 0, 'C', 'E', 'R', 'T', 32, 0, 0},
          Bytes{0, 0, 0, 0, 'C', 'E', 'R', 'T', 32, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0x30}})
        EXPECT_FALSE(insertionPoint(broken));
}

// Existing backups are left alone and the next free number is used.
TEST_F(CompleteTest, BackupsAreNeverOverwritten) {
    const Bytes original = storeBytes({{&chain.root}, {&chain.leaf}});
    const fs::path sto = dir.write("key.sto", original);
    dir.write("key.sto.bak", "first");
    dir.write("key.sto.bak.1", "second");
    const fs::path src = sources({{"mid.pem", pemOf({&chain.mid})}});

    const Result run = complete({sto.string(), "--from", src.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, "the original is kept as " + sto.string() + ".bak.2.\n"));
    EXPECT_EQ(testsupport::readFile(sto.string() + ".bak.2"), original);
    EXPECT_EQ(testsupport::readFile(sto.string() + ".bak"), Bytes({'f', 'i', 'r', 's', 't'}));
    // Only the size is checked here: "second" has six bytes.
    EXPECT_EQ(testsupport::readFile(sto.string() + ".bak.1").size(), 6u);
}

TEST_F(CompleteTest, KeepsTheModeAndDryRunWritesNothing) {
    const Bytes original = storeBytes({{&chain.root}, {&chain.leaf}});
    const fs::path sto = dir.write("key.sto", original);
    // A mode that differs from the usual one, so that keeping it can be seen.
    ASSERT_EQ(::chmod(sto.c_str(), 0640), 0);
    const fs::path src = sources({{"mid.pem", pemOf({&chain.mid})}});

    // A dry run reports the same additions as a real run.
    const Result dry = complete({sto.string(), "--from", src.string(), "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.out << dry.err;
    EXPECT_TRUE(contains(dry.out, "Added:     Mid CA, Example\n"));
    EXPECT_TRUE(contains(dry.out, "Dry run: nothing written.\n"));
    EXPECT_EQ(testsupport::readFile(sto), original);
    // No backup and no temporary file are created.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"key.sto", "src"}));

    EXPECT_EQ(complete({sto.string(), "--from", src.string()}).status, 0);
    struct stat written {};
    ASSERT_EQ(::stat(sto.c_str(), &written), 0);
    // The replaced store keeps mode 0640.
    EXPECT_EQ(written.st_mode & 07777, 0640u);
}

// A PKCS#7 message is read as a store, but it is never written back in that form.
TEST_F(CompleteTest, AnotherFormBecomesASerializedStoreOnlyWithOut) {
    const fs::path p7b = dir.write("chain.p7b", pkcs7Der({chain.root.der, chain.leaf.der}));
    const fs::path src = sources({{"mid.pem", pemOf({&chain.mid})}});
    const fs::path out = dir.path() / "new.sto";

    const Result refused = complete({p7b.string(), "--from", src.string()});
    // Without --out, the run is refused with status 1 and nothing is written.
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, "give --out NEW.sto")) << refused.err;

    const Result run = complete({p7b.string(), "--from", src.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, "Written to " + out.string() + ".\n"));
    // The certificates enumerate as they did in the message, the added one first.
    std::uint32_t error = 0;
    const auto message = certstore::Store::open(p7b.string(), error);
    const auto written = certstore::Store::open(out.string(), error);
    ASSERT_TRUE(message && written);
    ASSERT_EQ(written->certificates().size(), 3u);
    // The written store lists the added certificate first, then the message's certificates in
    // their order.
    EXPECT_TRUE(std::equal(message->certificates().begin(), message->certificates().end(),
                           written->certificates().begin() + 1, [](const auto& a, const auto& b) {
                               return std::ranges::equal(a.encoded(), b.encoded());
                           }));

    // --out never overwrites, not even a file that the previous run created.
    const Result again = complete({p7b.string(), "--from", src.string(), "--out", out.string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(contains(again.err, "exists; --out writes a new file")) << again.err;
}

// The rounds must end even though each CA's signer is the other one and the sources hold
// duplicates.
TEST_F(CompleteTest, LoopsOfIssuersAndRepeatedSourcesEndTheRounds) {
    // Two CAs that certify each other, and no root: each is the other's signer.
    const auto keyA = testsupport::newKey();
    const auto keyB = testsupport::newKey();
    const auto a = CertificateBuilder{}
                       .subject("CN=CA A")
                       .issuer("CN=CA B")
                       .key(keyA)
                       .ca()
                       .signedBy(keyB)
                       .build();
    const auto b = CertificateBuilder{}
                       .subject("CN=CA B")
                       .issuer("CN=CA A")
                       .key(keyB)
                       .ca()
                       .signedBy(keyA)
                       .build();
    // Signed with A's key under A's name, so A is the leaf's missing signer.
    const auto leaf =
        CertificateBuilder{}.subject("CN=Leaf").issuer("CN=CA A").signedBy(keyA).build();
    // The store holds only the leaf, and not as a personal certificate.
    const fs::path sto = dir.write("key.sto", storeBytes({{&leaf}}));
    // The same CA twice, and the certificate itself among the sources.
    const fs::path src = sources({{"a.pem", pemOf({&a})},
                                  {"b.pem", pemOf({&b, &a})},
                                  {"copy-of-a.der", std::string(a.der.begin(), a.der.end())},
                                  {"leaf.pem", pemOf({&leaf})}});

    const Result run = complete({sto.string(), "--from", src.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Round 1 adds A from a.pem, not from one of its copies; round 2 adds B for A; after that both
    // signers are present. Neither a second A nor the leaf itself is added.
    EXPECT_TRUE(contains(run.out, "Added:     CA A\n"));
    EXPECT_TRUE(contains(run.out, "  source:  " + (src / "a.pem").string() + "\n"));
    EXPECT_TRUE(contains(run.out, "Added:     CA B\n"));
    EXPECT_TRUE(contains(run.out, "2 certificates added; no signer is missing now.\n"));
    // The leaf, A and B.
    EXPECT_EQ(certificateCount(sto), 3u);
}

// Files written by this process end at `bytes` while it lives, as on a full disk.
class FileSizeLimit {
public:
    // Keeps the old limits and ignores SIGXFSZ, so that a write past the limit fails with an error
    // instead of ending the process; only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit first and then the signal handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the old state a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

// The ways a write is made to fail; each WriteCase names one of them.
enum class Fault { ReadOnlyDirectory, DiskFull, SymbolicLink, LinkedDirectory, OutExists };

struct WriteCase {
    const char* name;
    Fault fault;
    int status;
    // Text that must appear in standard error.
    const char* message;
    // gtest prints the parameter through this operator in failure output.
    friend std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << c.name; }
};

class WriteFailure : public CompleteTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteFailure, LeavesTheOriginalWholeAndSaysWhy) {
    const WriteCase& c = GetParam();
    const Bytes original = storeBytes({{&chain.root}, {&chain.leaf}});
    const fs::path src = sources({{"mid.pem", pemOf({&chain.mid})}});
    // The store lies in its own folder, so that the faults below act on that folder alone.
    const fs::path folder = dir.path() / "ssl";
    fs::create_directory(folder);
    const fs::path sto = folder / "key.sto";
    std::ofstream(sto, std::ios::binary)
        .write(reinterpret_cast<const char*>(original.data()),
               static_cast<std::streamsize>(original.size()));
    std::vector<std::string> args{sto.string(), "--from", src.string()};
    switch (c.fault) {
    case Fault::ReadOnlyDirectory:
        // The parent must stay reachable for the unprivileged user, while the folder itself is
        // made unwritable.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        break;
    case Fault::SymbolicLink:
        // The store is named through a link in the same folder; completing in place through a link
        // is refused.
        fs::create_symlink(sto, folder / "link.sto");
        args[0] = (folder / "link.sto").string();
        break;
    case Fault::LinkedDirectory:
        // A link to the folder, so the store's own name is a plain file but the directory on its
        // path is a link.
        fs::create_directory_symlink(folder, dir.path() / "link");
        args[0] = (dir.path() / "link" / "key.sto").string();
        break;
    case Fault::OutExists:
        // --out names a file that already exists.
        std::ofstream(folder / "new.sto") << "someone's file";
        args.insert(args.end(), {"--out", (folder / "new.sto").string()});
        break;
    case Fault::DiskFull:
        break;
    }
    // The names in the folder before the run, so that afterwards no leftover backup or temporary
    // file can go unnoticed.
    const auto before = namesIn(folder);

    Result run;
    if (c.fault == Fault::ReadOnlyDirectory) {
        // Runs as another user, because root passes permission checks and would write into a 0555
        // folder.
        const testsupport::AsUnprivilegedUser nobody;
        run = complete(args);
    } else if (c.fault == Fault::DiskFull) {
        // Leaves room for a file of the original's size plus 16 bytes, but not for the completed
        // store, which holds a whole extra certificate element.
        const FileSizeLimit full(original.size() + 16);
        run = complete(args);
    } else {
        run = complete(args);
    }
    ::chmod(folder.c_str(), 0755);

    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_TRUE(contains(run.err, c.message)) << run.err;
    EXPECT_EQ(testsupport::readFile(sto), original);
    EXPECT_EQ(namesIn(folder), before);
}

// Write faults end in status 8 with the reason and a note that the store is unchanged; an existing
// --out file is refused with status 1 before anything is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailure,
    ::testing::Values(
        WriteCase{"ReadOnlyDirectory", Fault::ReadOnlyDirectory, 8,
                  "Permission denied; the store is unchanged"},
        WriteCase{"DiskFull", Fault::DiskFull, 8, "File too large; the store is unchanged"},
        WriteCase{"SymbolicLink", Fault::SymbolicLink, 8,
                  "is a symbolic link; a store is completed in place only where "
                  "it lies"},
        WriteCase{"LinkedDirectory", Fault::LinkedDirectory, 8,
                  "the directory it lies in is a symbolic link; a store is completed in place "
                  "only where it lies"},
        WriteCase{"OutExists", Fault::OutExists, 1, "exists; --out writes a new file"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Someone who owns a directory on the store's path swaps it for a link to another directory while
// root completes the store: the backup and the new store are still made beside the file that was
// read, and nothing is made or replaced in the other directory.
TEST_F(CompleteTest, ADirectorySwappedForALinkMidWriteDoesNotMoveTheWrite) {
    const Bytes original = storeBytes({{&chain.root}, {&chain.leaf}});
    const fs::path src = sources({{"mid.pem", pemOf({&chain.mid})}});
    // The swap is tried at two points: after the tool opened the directory, and after it wrote the
    // temporary file.
    for (const posix::WriteStep when :
         {posix::WriteStep::DirectoryOpened, posix::WriteStep::TemporaryWritten}) {
        SCOPED_TRACE(static_cast<int>(when));
        // Each step gets its own home, so that the first pass's link and folders cannot affect the
        // second.
        const fs::path home = dir.path() / ("home" + std::to_string(static_cast<int>(when)));
        const fs::path qm = home / "qm";
        const fs::path away = home / "qm.away";
        const fs::path target = home / "target";
        fs::create_directories(qm);
        fs::create_directories(target);
        const fs::path sto = qm / "key.sto";
        std::ofstream(sto, std::ios::binary)
            .write(reinterpret_cast<const char*>(original.data()),
                   static_cast<std::streamsize>(original.size()));
        std::ofstream(target / "key.sto") << "root's own file";

        CompleteSettings settings;
        settings.writeHook = [&](posix::WriteStep step) {
            if (step != when)
                return;
            // The real folder moves aside, and a link to target takes its name.
            fs::rename(qm, away);
            fs::create_directory_symlink(target, qm);
        };
        const Result run = complete({sto.string(), "--from", src.string()}, settings);

        EXPECT_EQ(run.status, 0) << run.out << run.err;
        // target holds only its own file, still 15 bytes long, the length of "root's own file".
        EXPECT_EQ(namesIn(target), std::vector<std::string>{"key.sto"});
        EXPECT_EQ(testsupport::readFile(target / "key.sto").size(), 15u);
        // The backup and the completed store were made in the folder that was opened, now named
        // qm.away.
        EXPECT_EQ(namesIn(away), (std::vector<std::string>{"key.sto", "key.sto.bak"}));
        EXPECT_EQ(testsupport::readFile(away / "key.sto.bak"), original);
        EXPECT_EQ(certificateCount(away / "key.sto"), 3u);
    }
}

struct BadCall {
    const char* name;
    std::vector<std::string> args; // "@" stands for the temporary directory
    int status;
    const char* message;
    friend std::ostream& operator<<(std::ostream& out, const BadCall& c) { return out << c.name; }
};

class CompleteRefuses : public CompleteTest, public ::testing::WithParamInterface<BadCall> {};

// Creates the usual store plus broken ones; no refusal may add or remove a name in the directory.
TEST_P(CompleteRefuses, WithTheCheckersExitCodeAndWritesNothing) {
    using namespace std::string_literals;
    dir.write("key.sto", storeBytes({{&chain.root}, {&chain.leaf}}));
    dir.write("empty.sto", "");
    dir.write("garbage.sto", "hello");
    // The s suffix keeps the embedded zero bytes, which a plain literal would end at. The content
    // is a header followed by an element head cut short.
    dir.write("cut.sto", "\0\0\0\0CERT\x20\0\0\0"s);
    dir.write("chain.p7b", pkcs7Der({chain.root.der, chain.leaf.der}));
    // A directory that carries a store's name.
    fs::create_directory(dir.path() / "folder.sto");
    const auto before = namesIn(dir.path());
    std::vector<std::string> args;
    for (auto arg : GetParam().args)
        args.push_back(arg.starts_with("@") ? dir.path().string() + arg.substr(1) : arg);

    const Result run = complete(args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_TRUE(contains(run.err, GetParam().message)) << run.err;
    EXPECT_EQ(namesIn(dir.path()), before);
}

// The status follows the phase that fails: 1 for the command line, 3 and 4 for a missing or empty
// file, 5 when no store can be read (with the reader's error code in the message), and 8 when the
// path cannot be used as a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteRefuses,
    ::testing::Values(BadCall{"NoStore", {}, 1, "missing store file"},
                      BadCall{"UnknownOption", {"@/key.sto", "--frob"}, 1, "unknown option --frob"},
                      BadCall{"FromWithoutPath", {"@/key.sto", "--from"}, 1, "--from needs a path"},
                      BadCall{"FromNotThere", {"@/key.sto", "--from", "@/none"}, 1, "No such file"},
                      BadCall{"TwoStores", {"@/key.sto", "@/empty.sto"}, 1, "give one store file"},
                      BadCall{"StoreNotFound", {"@/none.sto"}, 3, "no such store file"},
                      BadCall{"EmptyStore", {"@/empty.sto"}, 4, "the file is empty"},
                      BadCall{"NoStoreInAnyForm", {"@/garbage.sto"}, 5, "(error 0x80092002)"},
                      BadCall{"StoreCutShort", {"@/cut.sto"}, 5, "(error 0x80093102)"},
                      BadCall{"Directory", {"@/folder.sto"}, 8, "Is a directory"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Runs the real checker on each store before and after completion, when the skip check at the top
// lets the test run.
TEST_F(CompleteTest, KvxchainPassesOnEveryCompletedStore) {
    KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
    // One source file holding both Mid CA and the root.
    const fs::path src = sources({{"ca.pem", pemOf({&chain.mid, &chain.root})}});
    // Store 0 lacks Mid CA, store 1 lacks Mid CA and the root, and store 2 is a PKCS#7 message
    // holding only the leaf, which lacks both and needs --out to be written.
    const std::vector<Bytes> stores{storeBytes({{&chain.root}, {&chain.leaf, true}}),
                                    storeBytes({{&chain.leaf}, {&chain.client, true}}),
                                    pkcs7Der({chain.leaf.der})};
    for (std::size_t i = 0; i < stores.size(); ++i) {
        const fs::path sto = dir.write("store" + std::to_string(i) + ".sto", stores[i]);
        const fs::path out = dir.path() / ("done" + std::to_string(i) + ".sto");
        // Each store fails the checker with 7 before completion and passes with 0 afterwards.
        EXPECT_EQ(kvxchainStatus(sto), 7) << i;
        const Result run = complete({sto.string(), "--from", src.string(), "--out", out.string()});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(kvxchainStatus(out), 0) << run.out;
    }
}

// The built program's exit code carries the completion status: with only the root in the sources
// Mid CA stays missing, which gives 7.
TEST_F(CompleteTest, ProgramExitsWithTheCheckersStatus) {
    const fs::path sto = dir.write("key.sto", storeBytes({{&chain.leaf}}));
    const fs::path src = sources({{"root.pem", pemOf({&chain.root})}});
    // The paths are single-quoted for the shell; the temporary paths hold no single quote.
    const std::string command = std::string(KVX_STORE_TOOL_PATH) + " complete '" + sto.string() +
                                "' --from '" + src.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

// replaceStoreFile must refuse a store whose content changed after readStoreFile, even though its
// size and modification time match the first read.
TEST_F(CompleteTest, AStoreRewrittenMeanwhileWithItsTimeAndSizePutBackIsNotReplaced) {
    const Bytes original = storeBytes({{&chain.root}, {&chain.leaf, true}});
    const fs::path sto = dir.write("key.sto", original);
    const StoreFileRead read = readStoreFile(sto.string());
    ASSERT_EQ(read.status, StoreFileRead::Status::Read);

    // Another writer replaces the content in place, byte count and modification time kept; the
    // pause lets the system's file clock move on.
    ::usleep(20000);
    Bytes other = original;
    // Same size, with the last byte changed.
    other.back() ^= 0xFF;
    {
        // Opening with in and out does not truncate the file, so the bytes are overwritten in
        // place.
        std::fstream file(sto, std::ios::in | std::ios::out | std::ios::binary);
        file.write(reinterpret_cast<const char*>(other.data()),
                   static_cast<std::streamsize>(other.size()));
    }
    // Puts back the access and modification times that the first read recorded.
    const timespec times[2] = {read.file.st_atim, read.file.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, sto.c_str(), times, 0), 0);

    std::string backup, reason;
    // The refusal returns false and gives its cause through reason.
    EXPECT_FALSE(replaceStoreFile(sto.string(), read, original, backup, reason));
    EXPECT_EQ(reason, "it changed while it was being completed");
    // The other writer's bytes are kept.
    EXPECT_EQ(testsupport::readFile(sto), other);
}

} // namespace
} // namespace kvx::storetool
