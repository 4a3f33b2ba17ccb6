// SPDX-License-Identifier: Apache-2.0
// The chain analysis through the library: both lookups, memory failures, names.
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "fake_services.h"
#include "kvx/chain/checker.h"
#include "store_fixture.h"

namespace kvx::chain {
namespace {

using testing::FakeServices;
using testing::makeCert;
using testing::openStore;
using testing::StoreCert;
using testsupport::CertificateBuilder;

// What one analysis leaves behind: the return code, everything written to the output stream and
// the lines the fake services recorded.
struct AnalysisRun {
    std::uint32_t rc;
    std::string out;
    std::vector<std::string> trace;
};

// Each call makes its own FakeServices and Checker, so the runs a test compares share no state;
// allowTableBytes is handed to the checker, and a hook answering false fails the table allocation
// it is asked about.
AnalysisRun analyse(const certstore::Store& store, Lookup lookup = Lookup::Automatic,
                    bool traceOn = false, std::function<bool(std::size_t)> allowTableBytes = {},
                    const std::string& codeSet = "UTF-8") {
    FakeServices services;
    services.traceOn = traceOn;
    std::ostringstream out;
    CheckerOptions options;
    options.out = &out;
    options.codeSet = text::CodeSet(codeSet);
    options.lookup = lookup;
    options.allowTableBytes = std::move(allowTableBytes);
    // Dates print as year, month and day joined by dashes without zero padding, so the output
    // depends only on the certificate's time.
    options.formatDate = [](const certstore::UtcTime& t) {
        return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day);
    };
    Checker checker(services, std::move(options));
    const std::uint32_t rc = checker.AnalyseStore(store, "/stores/key");
    // Every function entry the checker records must be matched by its exit, on failure paths too.
    EXPECT_TRUE(checker.functionStack().empty());
    return {rc, out.str(), services.trace};
}

// getline drops each newline; an empty line inside the text comes back as an empty string, while a
// final newline adds no line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Random stores over a few names, some sharing a display name but not the distinguished
// name, with personal, expired, self-issued and looping certificates among them.
std::vector<StoreCert> randomStore(std::mt19937& random) {
    static const std::vector<std::string> names = {"CN=A", "CN=B",      "CN=C",      "CN=D",
                                                   "CN=E", "O=X, CN=A", "CN=B, OU=Y"};
    std::uniform_int_distribution<std::size_t> pickName(0, names.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> size(0, 10);
    std::vector<StoreCert> certs;
    // Zero to ten certificates, so empty stores occur as well; the seed fixes every draw, so a
    // failing round reproduces.
    const std::size_t count = size(random);
    for (std::size_t i = 0; i < count; ++i) {
        CertificateBuilder spec;
        spec.subject(names[pickName(random)]).issuer(names[pickName(random)]);
        // The first serial byte is the position plus one, so serials within one store differ.
        spec.serial({static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(random())});
        // About 12 percent expire: valid from two hours ago until one hour ago.
        if (percent(random) < 12) {
            spec.notAfterIn(-3600);
            spec.notBeforeIn(-7200);
        }
        // A second percent draw sets the flag for about 30 percent of the certificates.
        certs.push_back({spec.build(), percent(random) < 30});
    }
    return certs;
}

TEST(ChainLookups, IndexedLookupsAndLinearScansGiveTheSameOutput) {
    std::mt19937 random(20261212);
    int failures = 0, passes = 0;
    // In each of 150 rounds the traced run uses Automatic, so tracing must leave the output and
    // the return code unchanged too.
    for (int round = 0; round < 150; ++round) {
        const certstore::Store store = openStore(randomStore(random));
        const AnalysisRun indexed = analyse(store, Lookup::Indexed);
        const AnalysisRun scanning = analyse(store, Lookup::Scanning);
        const AnalysisRun traced = analyse(store, Lookup::Automatic, true);
        ASSERT_EQ(indexed.out, scanning.out) << "store " << round;
        ASSERT_EQ(indexed.rc, scanning.rc) << "store " << round;
        ASSERT_EQ(indexed.out, traced.out) << "store " << round;
        ASSERT_EQ(indexed.rc, traced.rc) << "store " << round;
        (indexed.rc == CHK_PASSED ? passes : failures) += 1;
    }
    // The mix must exercise both outcomes to mean anything.
    EXPECT_GT(passes, 10);
    EXPECT_GT(failures, 10);
}

TEST(ChainLookups, DeepChainInReverseStoreOrderPassesInBothLookups) {
    constexpr int kDepth = 800;
    std::vector<StoreCert> certs;
    // Written from I800 down to I1, so each certificate's issuer comes later in the store than the
    // certificate itself; the leaf and the self-issued root are added last.
    for (int k = kDepth; k >= 1; --k) {
        const std::string issuer = k == 1 ? "CN=Root" : "CN=I" + std::to_string(k - 1);
        certs.push_back({makeCert("CN=I" + std::to_string(k), issuer), false});
    }
    certs.push_back({makeCert("CN=Leaf", "CN=I" + std::to_string(kDepth)), true});
    certs.push_back({makeCert("CN=Root", "CN=Root"), false});
    const certstore::Store store = openStore(certs);
    const AnalysisRun indexed = analyse(store, Lookup::Indexed);
    const AnalysisRun scanning = analyse(store, Lookup::Scanning);
    EXPECT_EQ(indexed.rc, CHK_PASSED);
    EXPECT_EQ(indexed.out, scanning.out);
    EXPECT_EQ(linesOf(indexed.out).size(), 2u); // count line and the empty line
}

TEST(ChainLookups, TracedScansWriteTheirComparisonLines) {
    const certstore::Store store = openStore({
        {CertificateBuilder{}
             .subject("CN=Leaf")
             .issuer("CN=Other")
             .extendedKeyUsage({"1.3.6.1.5.5.7.3.1", "1.2.3.9"})
             .build(),
         true},
        {makeCert("CN=Sub", "CN=Root"), false},
        {makeCert("CN=Root", "CN=Root"), false},
    });
    // No certificate has the leaf's issuer CN=Other, so the run fails with the leaf as an orphan
    // while Sub chains to Root.
    const AnalysisRun run = analyse(store, Lookup::Automatic, true);
    EXPECT_EQ(run.rc, CHK_SOME_FAILURES);
    const auto has = [&](const std::string& line) {
        return std::find(run.trace.begin(), run.trace.end(), line) != run.trace.end();
    };
    EXPECT_TRUE(has("data Maintain Parent Table: cRoot=1, dwSize=4096"));
    EXPECT_TRUE(has("data Maintain Intermediate Table: cIntermediate=1, dwSize=8"));
    EXPECT_TRUE(has("data Saving Parent Table: cSaveRoot=1, dwSize=4096, sizeof Parent Table "
                    "Entry=4096"));
    EXPECT_TRUE(has("data Intermediate certificate number = 0, Parent certificate number = 0"));
    EXPECT_TRUE(has("data cNewParent=1, dwSize=4096"));
    EXPECT_TRUE(has("data Skip - Parent Already Found: dwIndex=0"));
    EXPECT_TRUE(has("data Comparing [Issuer] With [Save ParentTable Subject]: [Other]  [Root]"));
    EXPECT_TRUE(has("data Personal Cert Is An Orphan"));
    EXPECT_TRUE(has("data =====  START OF CERTIFICATE INFO FOR STORE '/stores/key.sto' ====="));
    EXPECT_TRUE(has("data Usage:                 '<All>'"));
    EXPECT_TRUE(has("data Usage Name:            'Server Authentication'"));
    EXPECT_TRUE(has("data Usage Name:            '1.2.3.9'"));
    EXPECT_TRUE(has("entry F000B404")); // the dump runs while trace is on
}

// Every allocation of a table can fail: the analysis stops at once with 107 after what it
// had printed, the same way in both lookups.
TEST(ChainMemory, EveryTableAllocationFailureEndsWith107) {
    const certstore::Store store = openStore({
        {CertificateBuilder{}.subject("CN=Old").notBeforeIn(-7200).notAfterIn(-3600).build(),
         false},
        {makeCert("CN=Leaf", "CN=I2"), true},
        {makeCert("CN=I3", "CN=Missing"), false},
        {makeCert("CN=I2", "CN=I1"), false},
        {makeCert("CN=I1", "CN=R1"), false},
        {makeCert("CN=R1", "CN=R1"), false},
        {makeCert("CN=R2", "CN=R2"), false},
    });
    // A first run counts the allocations through the hook without failing any, giving the range
    // the loop below walks.
    std::size_t allocations = 0;
    const AnalysisRun full =
        analyse(store, Lookup::Automatic, false, [&](std::size_t) { return ++allocations, true; });
    ASSERT_EQ(full.rc, CHK_SOME_FAILURES);
    ASSERT_GE(allocations, 7u); // 2 roots, 3 intermediates, the saved roots, 2 new parents

    for (std::size_t failAt = 1; failAt <= allocations; ++failAt) {
        SCOPED_TRACE("failing allocation " + std::to_string(failAt));
        std::vector<AnalysisRun> runs;
        for (const Lookup lookup : {Lookup::Indexed, Lookup::Scanning}) {
            std::size_t calls = 0;
            runs.push_back(
                analyse(store, lookup, false, [&](std::size_t) { return ++calls != failAt; }));
        }
        EXPECT_EQ(runs[0].rc, CHK_NO_MEMORY);
        EXPECT_EQ(runs[0].out, runs[1].out);
        const auto lines = linesOf(runs[0].out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(),
                  "The number of certificates in the Microsoft Certificate Store '/stores/key' "
                  "is '7'.");
        EXPECT_EQ(lines[2], "A certificate has an invalid date."); // printed before any table
        EXPECT_EQ(lines.back(), "There is insufficient memory to check the certificate chains.");
    }
}

// The no-parent pass compares whole distinguished-name strings: an issuer that shares the first
// 1023 characters with an intermediate's subject is still missing.
TEST(ChainNames, LongNamesAreComparedWhole) {
    // The first certificate's issuer ends in 9, which no subject does, while its subject ends in
    // 2, which the second certificate names as its issuer.
    const std::string prefix(1100, 'x');
    const certstore::Store store = openStore({
        {makeCert("1.2.3.4=" + prefix + "2", "1.2.3.4=" + prefix + "9"), false},
        {makeCert("1.2.3.4=" + prefix + "3", "1.2.3.4=" + prefix + "2"), false},
    });
    const AnalysisRun run = analyse(store);
    EXPECT_EQ(run.rc, CHK_SOME_FAILURES);
    const auto lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "The signer certificate '" + prefix +
                            "9' is missing for the following "
                            "certificate.");
}

// Names are compared as written in the certificate, not as the console shows them: in a
// Latin-1 console two different Japanese names both read "??".
TEST(ChainNames, NamesTheConsoleCannotShowStillCompareAsWritten) {
    const certstore::Store store = openStore({
        {makeCert("CN=Leaf", "CN=日本"), true},
        {makeCert("CN=中国", "CN=中国"), false},
    });
    // ISO-8859-1 cannot show these characters, so each name prints as question marks.
    const AnalysisRun run = analyse(store, Lookup::Automatic, false, {}, "ISO-8859-1");
    EXPECT_EQ(run.rc, CHK_SOME_FAILURES);
    const auto lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "The signer certificate '?\?' is missing for the following certificate.");

    const certstore::Store chained = openStore({
        {makeCert("CN=Leaf", "CN=中国"), true},
        {makeCert("CN=中国", "CN=中国"), false},
    });
    // With the leaf's issuer written exactly as the root's subject the chain completes, although
    // in this console both names would print alike.
    EXPECT_EQ(analyse(chained, Lookup::Automatic, false, {}, "ISO-8859-1").rc, CHK_PASSED);
}

} // namespace
} // namespace kvx::chain
