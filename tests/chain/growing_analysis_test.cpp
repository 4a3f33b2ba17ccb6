// SPDX-License-Identifier: Apache-2.0
// A growing analysis against the analysis of the whole grown store.
#include <random>

#include <gtest/gtest.h>

#include "kvx/chain/growing_analysis.h"
#include "store_fixture.h"

namespace kvx::chain {
namespace {

using testing::makeCert;
using testing::openStore;
using testing::StoreCert;
using testsupport::CertificateBuilder;

class Collector final : public AnalysisObserver {
public:
    void message(std::uint32_t, const char* const*) override {}
    void report(const certstore::Certificate&, bool) override {}
    void signerMissing(const certstore::Certificate& cert) override {
        missing.emplace_back(cert.encoded().begin(), cert.encoded().end());
    }
    std::vector<certstore::Bytes> missing;
};

std::vector<certstore::Bytes> encodings(const std::vector<const certstore::Certificate*>& certs) {
    std::vector<certstore::Bytes> out;
    for (const certstore::Certificate* cert : certs)
        out.emplace_back(cert->encoded().begin(), cert->encoded().end());
    return out;
}

AnalysisOptions at(const certstore::UtcTime& now) {
    AnalysisOptions options;
    options.now = [now] { return now; };
    return options;
}

// The certificates of `certs` (listed as the reader enumerates them) in the order a store writer
// appends them to a file: the last first. `held` keeps them.
std::vector<const certstore::Certificate*> batchOf(const std::vector<StoreCert>& certs,
                                                   std::vector<certstore::Store>& held) {
    held.push_back(openStore(certs)); // enumerates them from the last on
    std::vector<const certstore::Certificate*> batch;
    for (const certstore::Certificate& cert : held.back().certificates())
        batch.insert(batch.begin(), &cert);
    return batch;
}

// Random stores and random batches over a few names, some sharing a display name but not the
// distinguished name, with personal, expired, self-issued and looping certificates among them.
TEST(GrowingAnalysis, EachBatchLeavesWhatTheWholeStoresAnalysisReports) {
    static const std::vector<std::string> names = {"CN=A", "CN=B",      "CN=C",      "CN=D",
                                                   "CN=E", "O=X, CN=A", "CN=B, OU=Y"};
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> pickName(0, names.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> size(0, 6);
    std::uint16_t serial = 0;
    const auto randomCerts = [&](std::size_t count) {
        std::vector<StoreCert> certs;
        for (std::size_t i = 0; i < count; ++i) {
            CertificateBuilder spec;
            spec.subject(names[pickName(random)]).issuer(names[pickName(random)]);
            ++serial;
            spec.serial(
                {static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)});
            if (percent(random) < 10)
                spec.notAfterIn(-3600).notBeforeIn(-7200);
            certs.push_back({spec.build(), percent(random) < 20});
        }
        return certs;
    };
    const certstore::UtcTime now = certstore::utcNow();
    int passedAfterGrowing = 0, failedAfterGrowing = 0, batchesWithNewMissing = 0;
    for (int round = 0; round < 120; ++round) {
        std::vector<StoreCert> whole = randomCerts(size(random) + 1); // in enumeration order
        const certstore::Store store = openStore(whole);
        GrowingAnalysis growing(store, at(now));
        std::vector<certstore::Store> held;
        for (int b = 0; b < 3; ++b) {
            std::vector<StoreCert> added = randomCerts(size(random));
            const auto newlyMissing = encodings(growing.add(batchOf(added, held)));
            whole.insert(whole.begin(), added.begin(), added.end());

            Collector collector;
            Trace noTrace;
            const std::uint32_t result =
                AnalyseStore(openStore(whole), "", collector, noTrace, at(now));
            ASSERT_EQ(growing.result(), result) << "store " << round << ", batch " << b;
            ASSERT_EQ(encodings(growing.missingSigner()), collector.missing)
                << "store " << round << ", batch " << b;
            // What the batch reports of its own is what the whole analysis reports of them.
            std::vector<certstore::Bytes> expected;
            for (const certstore::Bytes& missing : collector.missing)
                for (const StoreCert& cert : added)
                    if (cert.cert.der == missing)
                        expected.push_back(missing);
            ASSERT_EQ(newlyMissing, expected) << "store " << round << ", batch " << b;
            batchesWithNewMissing += newlyMissing.empty() ? 0 : 1;
        }
        (growing.result() == CHK_PASSED ? passedAfterGrowing : failedAfterGrowing) += 1;
    }
    // The mix must exercise every outcome to mean anything.
    EXPECT_GT(passedAfterGrowing, 10);
    EXPECT_GT(failedAfterGrowing, 10);
    EXPECT_GT(batchesWithNewMissing, 10);
}

// A chain added one signer at a time from the bottom: each brings the next missing name.
TEST(GrowingAnalysis, AChainAddedFromTheBottomMissesOneSignerAtATime) {
    const certstore::Store store = openStore({{makeCert("CN=Leaf", "CN=I1"), true}});
    GrowingAnalysis growing(store, at(certstore::utcNow()));
    ASSERT_EQ(growing.result(), CHK_SOME_FAILURES);
    std::vector<certstore::Store> held;
    const auto i1 = batchOf({{makeCert("CN=I1", "CN=I2", {0x02}), false}}, held);
    EXPECT_EQ(growing.add(i1), i1);
    const auto i2 = batchOf({{makeCert("CN=I2", "CN=Root", {0x03}), false}}, held);
    EXPECT_EQ(growing.add(i2), i2);
    EXPECT_EQ(growing.missingSigner(), i2);
    EXPECT_EQ(growing.result(), CHK_SOME_FAILURES);
    EXPECT_TRUE(
        growing.add(batchOf({{makeCert("CN=Root", "CN=Root", {0x04}), false}}, held)).empty());
    EXPECT_TRUE(growing.missingSigner().empty());
    EXPECT_EQ(growing.result(), CHK_PASSED);
}

} // namespace
} // namespace kvx::chain
