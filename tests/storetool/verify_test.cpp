// SPDX-License-Identifier: Apache-2.0
// kvxstore verify: the findings of stores built here, held against OpenSSL's command line.
#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "kvx/certstore/store_writer.h"
#include "kvx/storetool/verification.h"
#include "kvx/storetool/verify_command.h"
#include "kvx/storetool/verify_report.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/certificate_files.h"
#include "kvx/testsupport/temp_dir.h"

namespace kvx::storetool {
namespace {

using certstore::Bytes;
using certstore::StoreWriter;
using testsupport::CertificateBuilder;
using testsupport::IssuedCert;
using testsupport::newKey;
using testsupport::pkcs7Der;
using testsupport::pkcs7Pem;
using testsupport::unixNow;

constexpr std::int64_t kDay = 86400;

struct StoreCert {
    std::string label;
    IssuedCert cert;
    bool personal = false;
};
using Certs = std::vector<StoreCert>;
// Per certificate label, its findings: "code" for its own, "code@label" for one that concerns
// another certificate of its chain. Certificates without findings are left out.
using Findings = std::map<std::string, std::set<std::string>>;

IssuedCert rootCa(const std::string& name, testsupport::Key key = newKey()) {
    return CertificateBuilder{}
        .subject(name)
        .key(std::move(key))
        .ca(true)
        .keyUsage("keyCertSign, cRLSign")
        .build();
}
IssuedCert subCa(const std::string& name, const IssuedCert& issuer) {
    return CertificateBuilder{}
        .subject(name)
        .key(newKey())
        .ca(true)
        .keyUsage("keyCertSign, cRLSign")
        .serial({0x02})
        .signedBy(issuer)
        .build();
}
IssuedCert endCert(const std::string& name, const IssuedCert& issuer) {
    return CertificateBuilder{}.subject(name).key(newKey()).serial({0x03}).signedBy(issuer).build();
}

// A root, an issuing CA and a personal end certificate, all as a TLS stack wants them.
Certs cleanChain() {
    const IssuedCert root = rootCa("CN=Root CA");
    const IssuedCert ca = subCa("CN=Issuing CA", root);
    return {{"root", root}, {"ca", ca}, {"leaf", endCert("CN=Server", ca), true}};
}

// root -> ca1 -> ca2 -> ca3 -> leaf; `changeCa1` alters the first issuing CA.
Certs depthFive(const std::function<void(CertificateBuilder&)>& changeCa1 = {}) {
    const IssuedCert root = rootCa("CN=Deep Root");
    CertificateBuilder spec = CertificateBuilder{}
                                  .subject("CN=Deep CA 1")
                                  .key(newKey())
                                  .ca(true)
                                  .keyUsage("keyCertSign, cRLSign")
                                  .signedBy(root);
    if (changeCa1)
        changeCa1(spec);
    const IssuedCert ca1 = spec.build();
    const IssuedCert ca2 = subCa("CN=Deep CA 2", ca1);
    const IssuedCert ca3 = subCa("CN=Deep CA 3", ca2);
    return {{"root", root},
            {"ca1", ca1},
            {"ca2", ca2},
            {"ca3", ca3},
            {"leaf", endCert("CN=Deep Server", ca3), true}};
}

// The CA at the top is given by `root`; below it an issuing CA and a personal leaf.
Certs below(const IssuedCert& root, const std::function<void(CertificateBuilder&)>& changeLeaf) {
    const IssuedCert ca = subCa("CN=Issuing CA", root);
    CertificateBuilder leaf =
        CertificateBuilder{}.subject("CN=Server").key(newKey()).serial({0x03}).signedBy(ca);
    changeLeaf(leaf);
    return {{"root", root}, {"ca", ca}, {"leaf", leaf.build(), true}};
}
Certs leafWith(const std::function<void(CertificateBuilder&)>& changeLeaf) {
    return below(rootCa("CN=Root CA"), changeLeaf);
}

Certs replacedRoot() {
    // The store's root was replaced by a new one of the same name, with a new key; the issuing
    // CA is still the old root's.
    const IssuedCert oldRoot = rootCa("CN=Root CA");
    const IssuedCert ca = subCa("CN=Issuing CA", oldRoot);
    return {
        {"new-root", rootCa("CN=Root CA")}, {"ca", ca}, {"leaf", endCert("CN=Server", ca), true}};
}

// Two roots of one name; only the first's key signed the issuing CA. Key identifiers let any
// verifier choose the right root, as real CAs' certificates do.
Certs twoRoots(bool verifyingFirst) {
    const auto root = [](const char* serialName) {
        return CertificateBuilder{}
            .subject("CN=Shared Root")
            .key(newKey())
            .ca(true)
            .keyUsage("keyCertSign, cRLSign")
            .keyIdentifiers()
            .serial({static_cast<std::uint8_t>(serialName[0])})
            .build();
    };
    const IssuedCert good = root("A");
    const IssuedCert other = root("B");
    const IssuedCert ca = CertificateBuilder{}
                              .subject("CN=Issuing CA")
                              .key(newKey())
                              .ca(true)
                              .keyUsage("keyCertSign, cRLSign")
                              .keyIdentifiers()
                              .signedBy(good)
                              .build();
    const IssuedCert leaf = CertificateBuilder{}
                                .subject("CN=Server")
                                .key(newKey())
                                .keyIdentifiers()
                                .signedBy(ca)
                                .build();
    Certs certs{{"good-root", good}, {"other-root", other}, {"ca", ca}, {"leaf", leaf, true}};
    if (!verifyingFirst)
        std::swap(certs[0], certs[1]);
    return certs;
}

Certs selfSignedIssuer() {
    // A personal self-signed certificate that also issued a certificate.
    const IssuedCert own = CertificateBuilder{}
                               .subject("CN=Own Issuer")
                               .key(newKey())
                               .ca(true)
                               .keyUsage("keyCertSign, digitalSignature")
                               .build();
    return {{"own", own, true}, {"leaf", endCert("CN=Server", own)}};
}

struct Case {
    std::string name;
    std::function<Certs()> certs;
    int level = 2;
    int warnDays = 30;
    Findings expected;
};

std::vector<Case> cases() {
    const auto expiredSpec = [](CertificateBuilder& s) {
        s.notBeforeIn(-20 * kDay).notAfterIn(-kDay);
    };
    const auto sha1 = [](CertificateBuilder& s) { s.digest(EVP_sha1()); };
    const auto rsa1024 = [](CertificateBuilder& s) { s.key(testsupport::newRsaKey(1024)); };
    return {
        {"clean", cleanChain, 2, 30, {}},
        {"depth_five", [] { return depthFive(); }, 2, 30, {}},
        {"depth_five_expired_first_ca",
         [=] { return depthFive(expiredSpec); },
         2,
         30,
         {{"ca1", {"expired"}},
          {"ca2", {"expired@ca1"}},
          {"ca3", {"expired@ca1"}},
          {"leaf", {"expired@ca1"}}}},
        {"issuer_name_written_otherwise",
         [] {
             // The same name as OpenSSL compares names (case and spaces aside), other bytes.
             const IssuedCert root = rootCa("CN=Root CA");
             const IssuedCert ca = subCa("CN=Issuing CA", root);
             const IssuedCert leaf = CertificateBuilder{}
                                         .subject("CN=Server")
                                         .key(newKey())
                                         .serial({0x03})
                                         .issuer("CN=  issuing   ca")
                                         .signedBy(ca.key)
                                         .build();
             return Certs{{"root", root}, {"ca", ca}, {"leaf", leaf, true}};
         },
         2,
         30,
         {}},
        {"missing_signer",
         [] {
             const IssuedCert absent = rootCa("CN=Absent CA");
             const IssuedCert ca = subCa("CN=Orphan CA", absent);
             return Certs{{"root", rootCa("CN=Root CA")},
                          {"ca", ca},
                          {"leaf", endCert("CN=Server", ca), true}};
         },
         2,
         30,
         {{"ca", {"missing-signer"}}, {"leaf", {"missing-signer@ca"}}}},
        {"replaced_root",
         replacedRoot,
         2,
         30,
         {{"ca", {"signer-key-mismatch"}}, {"leaf", {"signer-key-mismatch@ca"}}}},
        {"two_roots_verifying_first", [] { return twoRoots(true); }, 2, 30, {}},
        {"two_roots_verifying_second", [] { return twoRoots(false); }, 2, 30, {}},
        {"expired_leaf", [=] { return leafWith(expiredSpec); }, 2, 30, {{"leaf", {"expired"}}}},
        {"expired_root",
         [] {
             return below(CertificateBuilder{}
                              .subject("CN=Old Root")
                              .key(newKey())
                              .ca(true)
                              .notBeforeIn(-400 * kDay)
                              .notAfterIn(-kDay)
                              .build(),
                          [](CertificateBuilder&) {});
         },
         2,
         30,
         {{"root", {"expired"}}, {"ca", {"expired@root"}}, {"leaf", {"expired@root"}}}},
        {"not_yet_valid",
         [] {
             return leafWith(
                 [](CertificateBuilder& s) { s.notBeforeIn(kDay).notAfterIn(400 * kDay); });
         },
         2,
         30,
         {{"leaf", {"not-yet-valid"}}}},
        {"sha1_level_2", [=] { return leafWith(sha1); }, 2, 30, {{"leaf", {"weak-signature"}}}},
        {"sha1_level_1", [=] { return leafWith(sha1); }, 1, 30, {{"leaf", {"weak-signature"}}}},
        {"sha1_level_0", [=] { return leafWith(sha1); }, 0, 30, {}},
        {"rsa1024_level_2", [=] { return leafWith(rsa1024); }, 2, 30, {{"leaf", {"weak-key"}}}},
        {"rsa1024_level_0", [=] { return leafWith(rsa1024); }, 0, 30, {}},
        {"rsa1024_issuing_ca",
         [] {
             const IssuedCert root = rootCa("CN=Root CA");
             const IssuedCert ca = CertificateBuilder{}
                                       .subject("CN=Small CA")
                                       .key(testsupport::newRsaKey(1024))
                                       .ca(true)
                                       .signedBy(root)
                                       .build();
             return Certs{{"root", root}, {"ca", ca}, {"leaf", endCert("CN=Server", ca)}};
         },
         2,
         30,
         {{"ca", {"weak-key"}}, {"leaf", {"weak-key@ca"}}}},
        {"issuer_without_basic_constraints",
         [] {
             const IssuedCert root = rootCa("CN=Root CA");
             const IssuedCert ca =
                 CertificateBuilder{}.subject("CN=Not A CA").key(newKey()).signedBy(root).build();
             return Certs{{"root", root}, {"ca", ca}, {"leaf", endCert("CN=Server", ca)}};
         },
         2,
         30,
         {{"leaf", {"issuer-not-ca@ca"}}}},
        {"issuer_key_usage_without_cert_sign",
         [] {
             const IssuedCert root = rootCa("CN=Root CA");
             const IssuedCert ca = CertificateBuilder{}
                                       .subject("CN=Signing Only")
                                       .key(newKey())
                                       .ca(true)
                                       .keyUsage("digitalSignature")
                                       .signedBy(root)
                                       .build();
             return Certs{{"root", root}, {"ca", ca}, {"leaf", endCert("CN=Server", ca)}};
         },
         2,
         30,
         {{"leaf", {"issuer-not-ca@ca"}}}},
        {"expires_soon",
         [] { return leafWith([](CertificateBuilder& s) { s.notAfterIn(10 * kDay); }); },
         2,
         30,
         {{"leaf", {"expires-soon"}}}},
        {"expires_soon_warn_days_0",
         [] { return leafWith([](CertificateBuilder& s) { s.notAfterIn(10 * kDay); }); },
         2,
         0,
         {}},
        {"self_signed_personal",
         [] {
             return Certs{
                 {"own", CertificateBuilder{}.subject("CN=Own").key(newKey()).build(), true}};
         },
         2,
         30,
         {}},
        {"chain_ends_in_personal_self_signed",
         selfSignedIssuer,
         2,
         30,
         {{"leaf", {"untrusted-root@own"}}}},
    };
}

// The store of `certs`, serialized, in the order given.
Bytes serialized(const Certs& certs) {
    StoreWriter writer;
    for (const StoreCert& c : certs)
        writer.addCertificate(c.cert.der, c.personal);
    return writer.bytes();
}

std::string labelOf(const Certs& certs, const certstore::Certificate& certificate) {
    const auto encoded = certificate.encoded();
    for (const StoreCert& c : certs)
        if (std::equal(encoded.begin(), encoded.end(), c.cert.der.begin(), c.cert.der.end()))
            return c.label;
    return "?";
}

Findings findingsOf(const Certs& certs, const Bytes& storeBytes, int level, int warnDays,
                    std::int64_t moment) {
    std::uint32_t error = 0;
    const auto store = certstore::Store::openBytes(storeBytes, error);
    EXPECT_TRUE(store) << std::hex << error;
    if (!store)
        return {};
    const StoreVerification verification = verifyStore(*store, {level, warnDays, moment});
    Findings found;
    for (std::size_t i = 0; i < verification.findings.size(); ++i) {
        const std::string label = labelOf(certs, store->certificates()[i]);
        for (const Finding& finding : verification.findings[i]) {
            const std::string concerned = labelOf(certs, store->certificates()[finding.concerns]);
            found[label].insert(std::string(findingCodeName(finding.code)) +
                                (concerned == label ? "" : "@" + concerned));
        }
    }
    return found;
}

std::string describe(const Findings& findings) {
    std::string text;
    for (const auto& [label, codes] : findings) {
        text += label + ":";
        for (const std::string& code : codes)
            text += " " + code;
        text += "; ";
    }
    return text.empty() ? "no finding" : text;
}

class VerifyCases : public ::testing::TestWithParam<Case> {};

TEST_P(VerifyCases, EachCertificateGetsTheFindingsOfItsChain) {
    const Case& c = GetParam();
    const Certs certs = c.certs();
    const Findings found = findingsOf(certs, serialized(certs), c.level, c.warnDays, unixNow());
    EXPECT_EQ(describe(found), describe(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifyCases, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return test.param.name; });

TEST(Verify, TheSameCertificatesGiveTheSameFindingsAsSerializedStoreAndAsPkcs7) {
    for (const Certs& certs :
         {replacedRoot(), depthFive([](CertificateBuilder& s) { s.digest(EVP_sha1()); }),
          below(rootCa("CN=Root CA"), [](CertificateBuilder& s) { s.notAfterIn(3 * kDay); })}) {
        std::vector<Bytes> ders;
        for (const StoreCert& c : certs)
            ders.push_back(c.cert.der);
        const std::int64_t moment = unixNow();
        // Without personal marks: PKCS#7 carries none.
        Certs unmarked = certs;
        for (StoreCert& c : unmarked)
            c.personal = false;
        const Findings fromStore = findingsOf(unmarked, serialized(unmarked), 2, 30, moment);
        EXPECT_FALSE(fromStore.empty());
        EXPECT_EQ(describe(findingsOf(unmarked, pkcs7Der(ders), 2, 30, moment)),
                  describe(fromStore));
        const std::string pem = pkcs7Pem(ders);
        EXPECT_EQ(describe(findingsOf(unmarked, Bytes(pem.begin(), pem.end()), 2, 30, moment)),
                  describe(fromStore));
    }
}

TEST(Verify, ALargeStoreIsVerifiedInPartsWithTheSameFindings) {
    // Enough certificates to be verified in parts on several threads: every certificate must
    // still get exactly its own findings.
    const IssuedCert root = rootCa("CN=Root CA");
    const IssuedCert ca = subCa("CN=Issuing CA", root);
    Certs certs{{"root", root}, {"ca", ca}};
    Findings expected;
    for (int i = 0; i < 300; ++i) {
        const std::string label = "leaf" + std::to_string(i);
        CertificateBuilder leaf = CertificateBuilder{}
                                      .subject("CN=" + label)
                                      .serial({0x10, static_cast<std::uint8_t>(i)});
        if (i % 7 == 0) {
            leaf.digest(EVP_sha1());
            expected[label].insert("weak-signature");
        }
        if (i % 11 == 0) {
            leaf.notBeforeIn(-20 * kDay).notAfterIn(-kDay);
            expected[label].insert("expired");
        }
        certs.push_back({label, leaf.signedBy(i % 13 == 0 ? root : ca).build(), i % 2 == 0});
    }
    EXPECT_EQ(describe(findingsOf(certs, serialized(certs), 2, 30, unixNow())), describe(expected));
}

TEST(Verify, ACertificateOpenSslCannotDecodeIsReportedNotDropped) {
    // A VisibleString in a name: the store reader takes it, OpenSSL's decoder does not.
    const IssuedCert odd = CertificateBuilder{}
                               .subject(testsupport::DistinguishedName{
                                   {{"CN", "Odd", testsupport::StringType::Visible}}})
                               .build();
    const Certs certs{{"odd", odd}};
    std::uint32_t error = 0;
    const auto store = certstore::Store::openBytes(serialized(certs), error);
    ASSERT_TRUE(store);
    const StoreVerification verification = verifyStore(*store, {2, 30, unixNow()});
    ASSERT_EQ(verification.findings.at(0).size(), 1u);
    const Finding& finding = verification.findings[0][0];
    EXPECT_EQ(finding.code, FindingCode::Other);
    EXPECT_TRUE(isError(finding.code));
    EXPECT_FALSE(finding.sentence().empty());
    EXPECT_EQ(verification.errors(), 1u);
}

TEST(Verify, ALoopOfIssuersWithoutRootIsAnErrorInOpenSslsWords) {
    // Two CAs that name each other as issuer, each signed by the other's key: kvxchain passes
    // them, no verifier finds a root.
    const auto keyA = newKey();
    const auto keyB = newKey();
    const auto make = [](const char* subject, const char* issuer, testsupport::Key own,
                         testsupport::Key signer) {
        return CertificateBuilder{}
            .subject(subject)
            .issuer(issuer)
            .key(std::move(own))
            .signedBy(std::move(signer))
            .ca(true)
            .build();
    };
    const Certs certs{{"a", make("CN=Loop A", "CN=Loop B", keyA, keyB)},
                      {"b", make("CN=Loop B", "CN=Loop A", keyB, keyA)}};
    std::uint32_t error = 0;
    const auto store = certstore::Store::openBytes(serialized(certs), error);
    ASSERT_TRUE(store);
    const StoreVerification verification = verifyStore(*store, {2, 30, unixNow()});
    for (const auto& findings : verification.findings) {
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings[0].code, FindingCode::Other);
        EXPECT_NE(findings[0].opensslError, 0);
        EXPECT_EQ(findings[0].sentence(), findings[0].opensslText);
    }
}

// OpenSSL's command line as the oracle: for every certificate of every store above, `openssl
// verify` is given the same certificates (the store's roots trusted, the others untrusted), the
// same level and the same moment. A certificate has an error finding exactly when it refuses
// the chain with the personal self-signed certificates trusted as well (an untrusted root is
// only a warning), and an untrusted-root finding only where it refuses without them.
class OpenSslOracle : public ::testing::Test {
protected:
    testsupport::TempDir dir;

    static bool selfIssuedRoot(const StoreCert& c) {
        const auto x509 = c.cert.parse();
        return !c.personal && X509_NAME_cmp(X509_get_subject_name(x509.get()),
                                            X509_get_issuer_name(x509.get())) == 0;
    }
    static bool selfIssued(const StoreCert& c) {
        const auto x509 = c.cert.parse();
        return X509_NAME_cmp(X509_get_subject_name(x509.get()), X509_get_issuer_name(x509.get())) ==
               0;
    }

    std::string pemFile(const std::string& name, const Certs& certs,
                        const std::function<bool(const StoreCert&)>& take) const {
        std::string pem;
        for (const StoreCert& c : certs)
            if (take(c))
                pem += c.cert.pem();
        return pem.empty() ? std::string() : dir.write(name, pem).string();
    }

    // True when `openssl verify` accepts the chain of `target`.
    bool accepts(const std::string& target, const std::string& trusted,
                 const std::string& untrusted, int level, std::int64_t moment) const {
        std::string command = "openssl verify -no-CAfile -no-CApath -no-CAstore -auth_level " +
                              std::to_string(level) + " -attime " + std::to_string(moment);
        if (!trusted.empty())
            command += " -trusted " + trusted;
        if (!untrusted.empty())
            command += " -untrusted " + untrusted;
        command += " " + target + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(OpenSslOracle, AnErrorFindingExactlyWhereOpenSslRefusesTheChain) {
    if (std::system("openssl version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no openssl command";
    std::size_t checked = 0;
    for (const Case& c : cases()) {
        const Certs certs = c.certs();
        const std::int64_t moment = unixNow();
        std::uint32_t error = 0;
        const auto store = certstore::Store::openBytes(serialized(certs), error);
        ASSERT_TRUE(store);
        const StoreVerification verification = verifyStore(*store, {c.level, c.warnDays, moment});

        const std::string roots = pemFile(c.name + "-roots.pem", certs, selfIssuedRoot);
        const std::string withOwn = pemFile(c.name + "-own.pem", certs, [](const StoreCert& s) {
            return selfIssuedRoot(s) || (s.personal && selfIssued(s));
        });
        const std::string others = pemFile(c.name + "-others.pem", certs,
                                           [](const StoreCert& s) { return !selfIssuedRoot(s); });
        for (std::size_t i = 0; i < store->certificates().size(); ++i) {
            const std::string label = labelOf(certs, store->certificates()[i]);
            const std::string target =
                pemFile(c.name + "-" + label + ".pem", certs,
                        [&](const StoreCert& s) { return s.label == label; });
            const auto& findings = verification.findings[i];
            const bool anError = std::any_of(findings.begin(), findings.end(),
                                             [](const Finding& f) { return isError(f.code); });
            const bool untrustedRoot =
                std::any_of(findings.begin(), findings.end(),
                            [](const Finding& f) { return f.code == FindingCode::UntrustedRoot; });
            EXPECT_EQ(!anError, accepts(target, withOwn, others, c.level, moment))
                << c.name << ", " << label;
            if (untrustedRoot) {
                EXPECT_FALSE(accepts(target, roots, others, c.level, moment))
                    << c.name << ", " << label;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 50u);
}

struct Outcome {
    int status;
    std::string out, err;
};

class VerifyCommand : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::int64_t moment = unixNow();

    Outcome verify(const std::vector<std::string>& args,
                   const text::CodeSet& codeSet = text::CodeSet("UTF-8")) const {
        std::ostringstream out, err;
        VerifySettings settings;
        settings.now = [this] { return moment; };
        const int status = runVerify(args, out, err, codeSet, settings);
        return {status, out.str(), err.str()};
    }
    std::string store(const std::string& name, const Certs& certs) const {
        return dir.write(name, serialized(certs)).string();
    }
};

TEST_F(VerifyCommand, ExitStatusSaysWhetherAnErrorWasFound) {
    EXPECT_EQ(verify({store("clean.sto", cleanChain())}).status, 0);
    EXPECT_EQ(verify({store("soon.sto",
                            leafWith([](CertificateBuilder& s) { s.notAfterIn(10 * kDay); }))})
                  .status,
              0); // a warning only
    const std::string weak =
        store("weak.sto", leafWith([](CertificateBuilder& s) { s.digest(EVP_sha1()); }));
    EXPECT_EQ(verify({weak}).status, 7);
    EXPECT_EQ(verify({weak, "--level", "0"}).status, 0);
}

TEST_F(VerifyCommand, RefusalsAndUnreadableStoresGetKvxchainsStatuses) {
    const std::string clean = store("clean.sto", cleanChain());
    const struct {
        std::vector<std::string> args;
        int status;
        std::string says;
    } refusals[] = {
        {{}, 1, "missing store file"},
        {{clean, clean}, 1, "give one store file"},
        {{clean, "--level", "6"}, 1, "--level needs a number from 0 to 5"},
        {{clean, "--level"}, 1, "--level needs a number"},
        {{clean, "--warn-days", "-1"}, 1, "--warn-days needs a number"},
        {{clean, "--warn-days", "3x"}, 1, "--warn-days needs a number"},
        {{clean, "--bogus"}, 1, "unknown option --bogus"},
        {{dir.file("absent.sto").string()}, 3, "no such store file"},
        {{dir.write("empty.sto", std::string()).string()}, 4, "the file is empty"},
        {{dir.write("text.sto", std::string("not a store")).string()}, 5, "0x80092002"},
        {{dir.path().string()}, 8, "cannot be read"},
    };
    for (const auto& refusal : refusals) {
        const Outcome run = verify(refusal.args);
        EXPECT_EQ(run.status, refusal.status) << refusal.says;
        EXPECT_NE(run.err.find(refusal.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(VerifyCommand, TableAndJsonNameTheCertificateAndTheOneConcerned) {
    const Outcome table = verify({store("root.sto", replacedRoot())});
    EXPECT_EQ(table.status, 7);
    EXPECT_NE(table.out.find("signer-key-mismatch"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("#2 Issuing CA"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("3 certificate(s); 2 error(s) and 0 warning(s) on 2 of them"),
              std::string::npos)
        << table.out;

    const Outcome json = verify({store("root.sto", replacedRoot()), "--json", "--level", "1"});
    EXPECT_EQ(json.status, 7);
    for (const char* part :
         {"\"format\": \"kvxstore-verify/1\"", "\"level\": 1", "\"warnDays\": 30",
          "\"code\": \"signer-key-mismatch\"", "\"opensslError\": 7",
          "\"opensslText\": \"certificate signature failure\"", "\"concerns\": {\"number\": 2"})
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
}

TEST_F(VerifyCommand, NamesCannotForgeLinesOrEscapeFromJsonStrings) {
    const IssuedCert root = rootCa("CN=Root CA");
    const IssuedCert odd =
        CertificateBuilder{}.subject("CN=Evil\n\x1b[2J\"x\\").key(newKey()).signedBy(root).build();
    const std::string path = store("odd.sto", Certs{{"odd", odd}});
    const Outcome table = verify({path});
    EXPECT_NE(table.out.find("Evil??[2J\"x\\  Root CA"), std::string::npos) << table.out;
    const Outcome json = verify({path, "--json"});
    EXPECT_NE(json.out.find("Evil\\u000A\\u001B[2J\\\"\\\"x\\\\"), std::string::npos) << json.out;
}

} // namespace
} // namespace kvx::storetool
