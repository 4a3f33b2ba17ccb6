// SPDX-License-Identifier: Apache-2.0
// Which certificate of the sources a completion takes as a missing signer, and why.
#include <gtest/gtest.h>

#include "complete_fixture.h"
#include <openssl/x509_vfy.h>

#include "kvx/chain/analysis.h"
#include "kvx/storetool/completion.h"
#include "kvx/storetool/signature.h"
#include "kvx/storetool/source_certificates.h"
#include "kvx/storetool/store_image.h"

namespace kvx::storetool {
namespace {

using namespace testing;

Completion completionOf(const Bytes& bytes) {
    std::uint32_t error = 0;
    auto store = certstore::Store::openBytes(bytes, error);
    if (!store)
        throw std::runtime_error("test store does not open");
    StoreImage image(bytes, *store);
    return Completion(std::move(image), std::move(*store), certstore::utcNow());
}

// What a source file offers under the issuing CA's name.
enum class Offer {
    Signer,       // the issuing CA itself
    LongerSigner, // the same key and name, valid four years longer
    SignerCopy,   // the same key and name, another serial, the same validity
    OtherKey,     // the same name, another key
    Expired,      // the same key and name, expired yesterday
    OtherOrg,     // the same key and common name, another organisation
    // The same key and name, valid four years longer, but no signer of certificates to OpenSSL:
    NotCa,         //   basic constraints CA:FALSE
    NoConstraints, //   version 3 without basic constraints
    Version1,      //   version 1, and not self-issued
    NoCertSign,    //   a CA whose key usage lacks keyCertSign
    WithCertSign,  //   a CA whose key usage has keyCertSign (this one may sign)
};

struct ChoiceCase {
    const char* name;
    bool personal;             // the certificate whose signer is missing
    std::vector<Offer> offers; // a.pem, b.pem, ... in this order
    bool storeHoldsSignerAsPersonal = false;
    const char* taken; // the file of the certificate added; nullptr: none
    const char* says;  // in the reason it was taken, or in a rejection; "": no rejection
    friend std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
        return out << c.name;
    }
};

class SignerChoice : public ::testing::TestWithParam<ChoiceCase> {
protected:
    Chain chain;
    testsupport::TempDir dir;
    const std::int64_t from = testsupport::unixNow() - 86400;
    const std::int64_t until = testsupport::unixNow() + 365 * 86400;

    IssuedCert offered(Offer offer) const {
        CertificateBuilder spec;
        spec.subject("CN=Mid CA, O=Example").key(chain.mid.key).ca().signedBy(chain.root);
        spec.serial({0x10}).notBefore(from).notAfter(until);
        switch (offer) {
        case Offer::Signer:
            return chain.mid;
        case Offer::LongerSigner:
            spec.notAfter(until + 4 * 365 * 86400);
            break;
        case Offer::SignerCopy:
            spec.serial({0x11});
            break;
        case Offer::OtherKey:
            spec.key(testsupport::newKey());
            break;
        case Offer::Expired:
            spec.notBefore(from - 365 * 86400).notAfter(from);
            break;
        case Offer::OtherOrg:
            spec.subject("CN=Mid CA, O=Other");
            break;
        case Offer::NotCa:
            spec.ca(false).notAfter(until + 4 * 365 * 86400);
            break;
        case Offer::NoConstraints:
            spec = CertificateBuilder{};
            spec.subject("CN=Mid CA, O=Example").key(chain.mid.key).signedBy(chain.root);
            spec.serial({0x12}).notBefore(from).notAfter(until + 4 * 365 * 86400);
            break;
        case Offer::Version1:
            spec.version(1).notAfter(until + 4 * 365 * 86400);
            break;
        case Offer::NoCertSign:
            spec.keyUsage("digitalSignature, cRLSign").notAfter(until + 4 * 365 * 86400);
            break;
        case Offer::WithCertSign:
            spec.keyUsage("keyCertSign, cRLSign");
            break;
        }
        return spec.build();
    }
};

TEST_P(SignerChoice, TakesTheSignerWhoseKeyVerifiesAndThatIsValidLongest) {
    const ChoiceCase& c = GetParam();
    // The issuing CA gets the same validity as the offers, so that only the offers differ.
    chain.mid = CertificateBuilder{}
                    .subject("CN=Mid CA, O=Example")
                    .key(chain.mid.key)
                    .ca()
                    .serial({0x02})
                    .notBefore(from)
                    .notAfter(until)
                    .signedBy(chain.root)
                    .build();
    std::vector<StoreCert> held{{&chain.root}, {&chain.leaf, c.personal}};
    if (c.storeHoldsSignerAsPersonal)
        held.push_back({&chain.mid, true});
    char file = 'a';
    for (const Offer offer : c.offers) {
        const IssuedCert cert = offered(offer);
        dir.write(std::string(1, file++) + ".pem", pemOf({&cert}));
    }

    SourceCertificates sources;
    std::string error;
    ASSERT_TRUE(sources.read(
        dir.path().string(), [](auto&&...) { FAIL(); }, error));
    Completion completion = completionOf(storeBytes(held));
    ASSERT_EQ(completion.missingAtStart(), 1u);
    completion.addSignersFrom(sources);

    if (c.taken != nullptr) {
        ASSERT_EQ(completion.added().size(), 1u);
        const Addition& added = completion.added()[0];
        EXPECT_EQ(std::filesystem::path(added.candidate->source()).filename(), c.taken);
        EXPECT_NE(added.reason.find(c.says), std::string::npos) << added.reason;
        EXPECT_EQ(added.round, 1);
        EXPECT_EQ(completion.result(), 0u);
        EXPECT_TRUE(completion.stillMissing().empty());
    } else {
        EXPECT_TRUE(completion.added().empty());
        EXPECT_EQ(completion.result(), 7u);
        ASSERT_EQ(completion.stillMissing().size(), 1u);
        const auto& rejections = completion.stillMissing()[0].rejections;
        if (*c.says == '\0') {
            EXPECT_TRUE(rejections.empty());
        } else {
            ASSERT_EQ(rejections.size(), 1u);
            EXPECT_NE(rejections[0].reason.find(c.says), std::string::npos) << rejections[0].reason;
        }
        EXPECT_EQ(completion.bytes(), completion.image().original());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignerChoice,
    ::testing::Values(
        ChoiceCase{"OnlySignerOffered", false, {Offer::Signer}, false, "a.pem", "the only"},
        ChoiceCase{"OnlyOneOfTwoVerifies",
                   false,
                   {Offer::OtherKey, Offer::Signer},
                   false,
                   "b.pem",
                   "the only one of the 2 certificates of that name whose key verifies"},
        ChoiceCase{"ValidLongestOfTwoThatVerify",
                   true,
                   {Offer::Signer, Offer::LongerSigner},
                   false,
                   "b.pem",
                   "valid longest"},
        ChoiceCase{"FirstReadWhenBothEndTogether",
                   false,
                   {Offer::SignerCopy, Offer::Signer},
                   false,
                   "a.pem",
                   "valid longest"},
        ChoiceCase{"ExpiredOnePassedOver",
                   true,
                   {Offer::Expired, Offer::Signer},
                   false,
                   "b.pem",
                   "that is valid now"},
        ChoiceCase{"OtherKeyOnly",
                   false,
                   {Offer::OtherKey},
                   false,
                   nullptr,
                   "its key does not verify the signature"},
        ChoiceCase{"ExpiredOnly", false, {Offer::Expired}, false, nullptr, "not valid now"},
        // An intermediate's signer is looked for by its whole name, a personal certificate's
        // by display name, as the checker does.
        ChoiceCase{"IntermediateNeedsTheWholeName", false, {Offer::OtherOrg}, false, nullptr, ""},
        ChoiceCase{
            "PersonalGoesByDisplayName", true, {Offer::OtherOrg}, false, "a.pem", "the only"},
        ChoiceCase{"SignerHeldAsPersonal",
                   false,
                   {Offer::Signer},
                   true,
                   nullptr,
                   "as a personal certificate"},
        // Only a certificate that may sign certificates is a signer, however long it is valid.
        ChoiceCase{"CaTakenOverANonCaValidLonger",
                   false,
                   {Offer::Signer, Offer::NotCa},
                   false,
                   "a.pem",
                   "the only one of the 2"},
        ChoiceCase{"NotCaOnly", true, {Offer::NotCa}, false, nullptr, "not a CA"},
        ChoiceCase{"NoBasicConstraints", false, {Offer::NoConstraints}, false, nullptr, "not a CA"},
        ChoiceCase{"Version1NotARoot", false, {Offer::Version1}, false, nullptr, "not a CA"},
        ChoiceCase{"KeyUsageWithoutCertSign",
                   false,
                   {Offer::NoCertSign},
                   false,
                   nullptr,
                   "may not sign certificates"},
        ChoiceCase{
            "KeyUsageWithCertSign", false, {Offer::WithCertSign}, false, "a.pem", "the only"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// What OpenSSL says of `certificate` with `issuer` as the only trusted certificate:
// X509_V_OK or the reason it refuses the chain.
int opensslVerdict(const IssuedCert& certificate, const IssuedCert& issuer) {
    const std::unique_ptr<X509_STORE, ossl::Free<X509_STORE_free>> trusted(X509_STORE_new());
    const auto anchor = issuer.parse();
    const auto leaf = certificate.parse();
    X509_STORE_add_cert(trusted.get(), anchor.get());
    const std::unique_ptr<X509_STORE_CTX, ossl::Free<X509_STORE_CTX_free>> context(
        X509_STORE_CTX_new());
    X509_STORE_CTX_init(context.get(), trusted.get(), leaf.get(), nullptr);
    const int verified = X509_verify_cert(context.get());
    const int verdict = verified == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context.get());
    ossl::takeErrors();
    return verdict;
}

SourceCertificates sourcesOf(const testsupport::TempDir& dir,
                             const std::vector<const IssuedCert*>& certs) {
    dir.write("sources.pem", pemOf(certs));
    SourceCertificates sources;
    std::string error;
    if (!sources.read((dir.path() / "sources.pem").string(), [](auto&&...) {}, error))
        throw std::runtime_error(error);
    return sources;
}

std::vector<std::string> stillMissingSubjects(const Completion& completion) {
    std::vector<std::string> subjects;
    for (const StillMissing& missing : completion.stillMissing())
        subjects.push_back(certstore::displayName(
            *missing.certificate, certstore::NameKind::Subject, text::CodeSet("UTF-8")));
    std::sort(subjects.begin(), subjects.end());
    return subjects;
}

// Personal certificates under "G CA" without an authority key identifier, two signed by its key
// and one by another key, in either order in the store: each certificate's signature is checked
// against the signer chosen, and the forged one keeps its signer missing, as OpenSSL refuses it,
// even after the signer of its name has been added for the others.
class SameIssuerNameOtherKey : public ::testing::TestWithParam<bool> {};

TEST_P(SameIssuerNameOtherKey, EachSignatureIsCheckedAgainstTheSigner) {
    testsupport::TempDir dir;
    const IssuedCert ca =
        CertificateBuilder{}.subject("CN=G CA").key(testsupport::newKey()).ca().build();
    const auto issuedBy = [&ca](const char* subject, std::uint8_t serial, testsupport::Key key) {
        return CertificateBuilder{}
            .subject(subject)
            .issuer("CN=G CA")
            .serial({serial})
            .signedBy(key)
            .build();
    };
    const IssuedCert genuine = issuedBy("CN=Genuine", 1, ca.key);
    const IssuedCert forged = issuedBy("CN=Forged", 2, testsupport::newKey());
    const IssuedCert genuineToo = issuedBy("CN=Genuine too", 3, ca.key);
    ASSERT_EQ(opensslVerdict(genuine, ca), X509_V_OK);
    ASSERT_EQ(opensslVerdict(genuineToo, ca), X509_V_OK);
    ASSERT_EQ(opensslVerdict(forged, ca), X509_V_ERR_CERT_SIGNATURE_FAILURE);

    std::vector<StoreCert> held{{&genuine, true}, {&forged, true}, {&genuineToo, true}};
    if (GetParam())
        std::reverse(held.begin(), held.end());
    Completion completion = completionOf(storeBytes(held));
    ASSERT_EQ(completion.missingAtStart(), 3u);
    completion.addSignersFrom(sourcesOf(dir, {&ca}));

    ASSERT_EQ(completion.added().size(), 1u);
    EXPECT_EQ(completion.added()[0].signedCount, 2u);
    EXPECT_EQ(completion.result(), 7u);
    EXPECT_EQ(stillMissingSubjects(completion), std::vector<std::string>{"Forged"});
    ASSERT_EQ(completion.stillMissing()[0].rejections.size(), 1u);
    EXPECT_EQ(completion.stillMissing()[0].rejections[0].reason,
              "its key does not verify the signature");
}

INSTANTIATE_TEST_SUITE_P(Orders, SameIssuerNameOtherKey, ::testing::Bool(), [](const auto& order) {
    return std::string(order.param ? "ForgedAmongThem" : "GenuineFirst");
});

TEST(SignerEligibility, AVersion1RootIsTakenAsOpenSSLTakesIt) {
    testsupport::TempDir dir;
    const IssuedCert root =
        CertificateBuilder{}.subject("CN=Old Root").version(1).key(testsupport::newKey()).build();
    const IssuedCert leaf = CertificateBuilder{}.subject("CN=Server").signedBy(root).build();
    ASSERT_EQ(opensslVerdict(leaf, root), X509_V_OK);

    Completion completion = completionOf(storeBytes({{&leaf, true}}));
    completion.addSignersFrom(sourcesOf(dir, {&root}));
    ASSERT_EQ(completion.added().size(), 1u);
    EXPECT_EQ(completion.result(), 0u);
}

TEST(SignerEligibility, ACertificateWhoseSignatureAlgorithmFieldsDifferIsNeverCompleted) {
    testsupport::TempDir dir;
    const Chain chain;
    const IssuedCert leaf = CertificateBuilder{}
                                .subject("CN=Server, O=Example")
                                .differentSignatureAlgorithmFields()
                                .signedBy(chain.mid)
                                .build();
    // The signer's key verifies the signature, and still OpenSSL refuses the certificate.
    std::string reason;
    EXPECT_TRUE(keyVerifiesSignature(leaf.der, chain.mid.key.get(), reason)) << reason;
    EXPECT_NE(opensslVerdict(leaf, chain.mid), X509_V_OK);

    Completion completion = completionOf(storeBytes({{&chain.root}, {&leaf, true}}));
    completion.addSignersFrom(sourcesOf(dir, {&chain.mid}));
    EXPECT_TRUE(completion.added().empty());
    EXPECT_EQ(completion.result(), 7u);
    ASSERT_EQ(completion.stillMissing().size(), 1u);
    EXPECT_EQ(completion.stillMissing()[0].notCompleted, "its signature algorithm fields differ");
}

// What the checker reports as missing its signer in the completed store.
class MissingSigners final : public chain::AnalysisObserver {
public:
    void message(std::uint32_t, const char* const*) override {}
    void report(const certstore::Certificate&, bool) override {}
    void signerMissing(const certstore::Certificate& certificate) override {
        subjects.push_back(certstore::displayName(certificate, certstore::NameKind::Subject,
                                                  text::CodeSet("UTF-8")));
    }
    std::vector<std::string> subjects;
};

// Eight CAs missing above a server certificate, offered in a shuffled file without their root,
// and a certificate forged in the name of the fourth: the rounds climb the chain one CA at a
// time, and what is left missing is what the checker then reports of the completed file, with
// the forged one after it (the checker passes it by name).
TEST(CompletionRounds, ClimbAChainOneSignerAtATimeAsTheCheckerSeesTheFile) {
    testsupport::TempDir dir;
    const IssuedCert root =
        CertificateBuilder{}.subject("CN=Root").key(testsupport::newKey()).ca().build();
    std::vector<IssuedCert> cas;
    for (std::uint8_t k = 1; k <= 8; ++k)
        cas.push_back(CertificateBuilder{}
                          .subject("CN=CA " + std::to_string(k))
                          .key(testsupport::newKey())
                          .ca()
                          .serial({k})
                          .signedBy(k == 1 ? root : cas.back())
                          .build());
    const IssuedCert server =
        CertificateBuilder{}.subject("CN=Server").serial({0x20}).signedBy(cas.back()).build();
    const IssuedCert forged = CertificateBuilder{}
                                  .subject("CN=Forged")
                                  .issuer("CN=CA 4")
                                  .serial({0x21})
                                  .signedBy(testsupport::newKey())
                                  .build();
    Completion completion = completionOf(storeBytes({{&server, true}, {&forged, true}}));
    const SourceCertificates sources =
        sourcesOf(dir, {&cas[3], &cas[6], &cas[0], &cas[7], &cas[2], &cas[5], &cas[1], &cas[4]});
    completion.addSignersFrom(sources);

    ASSERT_EQ(completion.added().size(), 8u);
    for (int round = 1; round <= 8; ++round) {
        const Addition& addition = completion.added()[static_cast<std::size_t>(round - 1)];
        EXPECT_EQ(addition.round, round);
        EXPECT_EQ(certstore::displayName(addition.candidate->certificate(),
                                         certstore::NameKind::Subject, text::CodeSet("UTF-8")),
                  "CA " + std::to_string(9 - round));
    }
    EXPECT_EQ(completion.result(), 7u);
    EXPECT_EQ(stillMissingSubjects(completion), (std::vector<std::string>{"CA 1", "Forged"}));
    EXPECT_EQ(completion.stillMissing()[0].rejections.size(), 0u); // no "Root" in the sources

    std::uint32_t error = 0;
    const auto completed = certstore::Store::openBytes(completion.bytes(), error);
    ASSERT_TRUE(completed) << error;
    MissingSigners checker;
    chain::Trace noTrace;
    chain::AnalysisOptions options;
    EXPECT_EQ(chain::AnalyseStore(*completed, "", checker, noTrace, options), 7u);
    EXPECT_EQ(checker.subjects, std::vector<std::string>{"CA 1"});
}

} // namespace
} // namespace kvx::storetool
