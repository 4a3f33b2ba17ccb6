// SPDX-License-Identifier: Apache-2.0
// Which certificate of the sources a completion takes as a missing signer, and why.
#include <gtest/gtest.h>

#include "complete_fixture.h"
#include "kvx/storetool/completion.h"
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
        spec.subject("CN=Mid CA, O=Example").key(chain.mid.key).signedBy(chain.root);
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
                   "as a personal certificate"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace kvx::storetool
