// SPDX-License-Identifier: Apache-2.0
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "kvx/certstore/oid_names.h"
#include "kvx/certstore/store.h"
#include "kvx/testsupport/cert_factory.h"

namespace kvx::certstore {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::CertificateBuilder;

// Throws when the DER does not decode, so a bad fixture stops the test instead of dereferencing an
// empty optional.
Certificate certificateOf(const testsupport::IssuedCert& issued,
                          std::map<std::uint32_t, Bytes> properties = {}) {
    auto cert = Certificate::fromEncoded(issued.der, std::move(properties));
    if (!cert)
        throw std::runtime_error("not a certificate");
    return *std::move(cert);
}

// Extended key usage OIDs; WellKnownUsages below checks the names the lookup gives them.
constexpr const char* kServer = "1.3.6.1.5.5.7.3.1";
constexpr const char* kClient = "1.3.6.1.5.5.7.3.2";
constexpr const char* kEmail = "1.3.6.1.5.5.7.3.4";

struct SerialCase {
    const char* name;
    Bytes bigEndian;
    Bytes stored; // least significant byte first, sign octet included
    friend std::ostream& operator<<(std::ostream& out, const SerialCase& c) {
        return out << c.name;
    }
};

class SerialNumber : public ::testing::TestWithParam<SerialCase> {};

// Goes through Store::openBytes instead of Certificate::fromEncoded; if the open fails, the error
// code is printed in hex.
TEST_P(SerialNumber, StoredLeastSignificantFirst) {
    const auto der = CertificateBuilder{}.serial(GetParam().bigEndian).build().der;
    std::uint32_t error = 0;
    const auto store = Store::openBytes(der, error);
    ASSERT_TRUE(store) << std::hex << error;
    const auto& cert = store->certificates().at(0);
    EXPECT_EQ(cert.serialNumberLittleEndian(), GetParam().stored);
}

// Byte i holds i + 1 truncated to eight bits, so neighbouring bytes differ and any slip in the
// byte order changes the result.
Bytes longSerial() {
    Bytes serial(300);
    for (std::size_t i = 0; i < serial.size(); ++i)
        serial[i] = static_cast<std::uint8_t>(i + 1);
    return serial;
}
Bytes reversed(Bytes bytes) {
    return Bytes(bytes.rbegin(), bytes.rend());
}

// Traced: big-endian 01 02 03 is stored 03 02 01. The single octet 80 has its high bit set, so a
// 00 sign octet follows it to keep the value positive, while 7F needs none. Leading zero octets
// are neither stripped nor counted as the sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialNumber,
    ::testing::Values(SerialCase{"OneByte", {0x05}, {0x05}},
                      SerialCase{"ThreeBytes", {0x01, 0x02, 0x03}, {0x03, 0x02, 0x01}},
                      SerialCase{"HighBitGetsSignOctet", {0x80}, {0x80, 0x00}},
                      SerialCase{"TwentyBytes", Bytes(20, 0x7F), Bytes(20, 0x7F)},
                      SerialCase{"LongerThanFitsTheReport", longSerial(), reversed(longSerial())},
                      // Redundant leading octets: OpenSSL refuses them, the store keeps them.
                      SerialCase{"PaddedKeptAsEncoded", {0x00, 0x00, 0x01}, {0x01, 0x00, 0x00}},
                      SerialCase{"PaddedLongSerial",
                                 [] {
                                     // 00 followed by 200 octets of 42; the expected stored form
                                     // is those 200 octets, then the 00.
                                     Bytes serial(200, 0x42);
                                     serial.insert(serial.begin(), 0x00);
                                     return serial;
                                 }(),
                                 [] {
                                     Bytes stored(200, 0x42);
                                     stored.push_back(0x00);
                                     return stored;
                                 }()}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// version() gives the encoded field, one below the builder's version number: version(1) reports 0
// and the builder's default reports 2.
TEST(Certificate, VersionAndSignatureAlgorithm) {
    EXPECT_EQ(certificateOf(CertificateBuilder{}.version(1).build()).version(), 0);
    const auto v3 = certificateOf(CertificateBuilder{}.build());
    EXPECT_EQ(v3.version(), 2);
    EXPECT_EQ(v3.signatureAlgorithmOid(), "1.2.840.10045.4.3.2");
}

struct ValidityCase {
    const char* name;
    std::string notAfterText;
    int year, month, day, dayOfWeek, hour, minute, second;
    std::uint64_t fileTime;
    friend std::ostream& operator<<(std::ostream& out, const ValidityCase& c) {
        return out << c.name;
    }
};

class Validity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(Validity, CalendarFieldsAndFileTime) {
    const auto& c = GetParam();
    // Twelve-digit texts are UTCTime and fourteen-digit texts are GeneralizedTime; both reach
    // notAfter the same way.
    const auto cert = certificateOf(CertificateBuilder{}.notAfterText(c.notAfterText).build());
    const UtcTime t = cert.notAfter();
    EXPECT_EQ(
        std::tuple(t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds),
        std::tuple(c.year, c.month, c.day, c.dayOfWeek, c.hour, c.minute, c.second, 0));
    // The file time counts 100 ns ticks from 1601-01-01. For the first case, 1600000000 s × 10^7
    // plus the 116444736000000000 ticks from 1601 to 1970 gives 132444736000000000.
    EXPECT_EQ(t.fileTime, c.fileTime);
    // The low and high halves are the two 32-bit parts of that 64-bit count.
    EXPECT_EQ(t.lowDateTime(), static_cast<std::uint32_t>(c.fileTime));
    EXPECT_EQ(t.highDateTime(), static_cast<std::uint32_t>(c.fileTime >> 32));
}

// Two-digit years map 20 to 2020 and 99 to 1999. dayOfWeek counts from Sunday as 0. Dates before
// 1601 keep their calendar fields but clamp the file time to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validity,
    ::testing::Values(
        // 1600000000 seconds after 1970, a Sunday.
        ValidityCase{"UtcTime", "200913122640Z", 2020, 9, 13, 0, 12, 26, 40, 132444736000000000},
        ValidityCase{"UtcTimeBefore2000", "991231235959Z", 1999, 12, 31, 5, 23, 59, 59,
                     125911583990000000},
        ValidityCase{"GeneralizedTime", "20500101000000Z", 2050, 1, 1, 6, 0, 0, 0,
                     141690816000000000},
        ValidityCase{"FarFuture", "99991231235959Z", 9999, 12, 31, 5, 23, 59, 59,
                     2650467743990000000},
        ValidityCase{"Year1601", "16010101000000Z", 1601, 1, 1, 1, 0, 0, 0, 0},
        ValidityCase{"BeforeFileTimesBegin", "00010101000000Z", 1, 1, 1, 1, 0, 0, 0, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Zero seconds gives 1970-01-01, a Thursday (4), and exactly the 1601-to-1970 offset. Extreme
// inputs clamp instead of overflowing: the minimum becomes 1601-01-01 with file time 0, and the
// maximum becomes the last hour of year 30827.
TEST(UtcTime, FromUnixClampsToWhatFileTimesHold) {
    const auto epoch = utcTimeFromUnix(0);
    EXPECT_EQ(std::tuple(epoch.year, epoch.month, epoch.day, epoch.dayOfWeek),
              std::tuple(1970, 1, 1, 4));
    EXPECT_EQ(epoch.fileTime, 116444736000000000u);

    const auto lowest = utcTimeFromUnix(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(std::tuple(lowest.year, lowest.month, lowest.day), std::tuple(1601, 1, 1));
    EXPECT_EQ(lowest.fileTime, 0u);

    const auto highest = utcTimeFromUnix(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(std::tuple(highest.year, highest.month, highest.day, highest.hour),
              std::tuple(30827, 12, 31, 23));
    // 253402300799 s is the FarFuture instant: its 2534023007990000000 ticks plus the offset give
    // that case's 2650467743990000000. The clamped maximum must lie beyond it.
    EXPECT_GT(highest.fileTime, utcTimeFromUnix(253402300799).fileTime);

    const auto now = utcNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_LT(now.milliseconds, 1000);
    // The tolerance of 20,000,000 ticks is two seconds at 100 ns per tick.
    EXPECT_LE(now.fileTime - utcTimeFromUnix(testsupport::unixNow()).fileTime, 20'000'000u);
}

// extension and property are optional so a case can leave either one out of the certificate.
struct UsageCase {
    const char* name;
    std::optional<std::vector<std::string>> extension;
    std::optional<Bytes> property;
    bool notFound;
    std::vector<std::string> oids;
    friend std::ostream& operator<<(std::ostream& out, const UsageCase& c) { return out << c.name; }
};

// The property value: a DER SEQUENCE OF OBJECT IDENTIFIER.
Bytes usageProperty(std::vector<std::string> oids) {
    // OBJ_txt2obj with 1 as its second argument accepts only dotted numeric OIDs, not short names.
    ossl::ExtendedKeyUsagePtr usage(sk_ASN1_OBJECT_new_null());
    for (const auto& oid : oids)
        sk_ASN1_OBJECT_push(usage.get(), OBJ_txt2obj(oid.c_str(), 1));
    // The first i2d call, given a null output pointer, only measures the length. The second call
    // writes into the sized buffer and advances out past the bytes written, hence the separate
    // pointer instead of der.data().
    Bytes der(static_cast<std::size_t>(i2d_EXTENDED_KEY_USAGE(usage.get(), nullptr)));
    unsigned char* out = der.data();
    i2d_EXTENDED_KEY_USAGE(usage.get(), &out);
    return der;
}

class EnhancedKeyUsageCases : public ::testing::TestWithParam<UsageCase> {};

// The extension goes in through the builder and the property through the certificate's property
// map under CERT_ENHKEY_USAGE_PROP_ID, so both sources meet in one certificate.
TEST_P(EnhancedKeyUsageCases, ExtensionAndPropertyTogether) {
    const auto& c = GetParam();
    CertificateBuilder spec;
    if (c.extension)
        spec.extendedKeyUsage(*c.extension);
    std::map<std::uint32_t, Bytes> properties;
    if (c.property)
        properties[CERT_ENHKEY_USAGE_PROP_ID] = *c.property;
    const auto usage = certificateOf(spec.build(), properties).enhancedKeyUsage();
    EXPECT_EQ(usage.notFound, c.notFound);
    EXPECT_EQ(usage.oids, c.oids);
}

// Only Neither reports notFound. With both sources present the result keeps the extension's order:
// server, client, email against property email, server gives server, email. A disjoint pair, an
// undecodable property or an empty property yields an empty list with notFound false, which means
// no use is allowed. OIDs unknown to the name table are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnhancedKeyUsageCases,
    ::testing::Values(
        UsageCase{"Neither", {}, {}, true, {}},
        UsageCase{"ExtensionOnly",
                  std::vector<std::string>{kServer, kClient},
                  {},
                  false,
                  {kServer, kClient}},
        UsageCase{"PropertyOnly", {}, usageProperty({kEmail, kServer}), false, {kEmail, kServer}},
        UsageCase{"BothIntersect",
                  std::vector<std::string>{kServer, kClient, kEmail},
                  usageProperty({kEmail, kServer}),
                  false,
                  {kServer, kEmail}},
        UsageCase{"BothDisjointAllowNoUse",
                  std::vector<std::string>{kServer},
                  usageProperty({kClient}),
                  false,
                  {}},
        UsageCase{"UnknownOidKept",
                  std::vector<std::string>{"1.2.3.4.5.6.7.8.9"},
                  {},
                  false,
                  {"1.2.3.4.5.6.7.8.9"}},
        UsageCase{"UndecodablePropertyAllowsNoUse", {}, Bytes{0x30, 0x05, 0x06}, false, {}},
        UsageCase{"EmptyPropertyAllowsNoUse", {}, Bytes{}, false, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Matching is on the exact dotted string: a prefix of a known OID and the empty string both give
// nullopt.
TEST(OidNames, WellKnownUsages) {
    EXPECT_EQ(findOidName(kServer), "Server Authentication");
    EXPECT_EQ(findOidName(kClient), "Client Authentication");
    EXPECT_EQ(findOidName("1.3.6.1.5.5.7.3.3"), "Code Signing");
    EXPECT_EQ(findOidName(kEmail), "Secure Email");
    EXPECT_EQ(findOidName("1.3.6.1.5.5.7.3.8"), "Time Stamping");
    EXPECT_EQ(findOidName("1.3.6.1.5.5.7.3.9"), "OCSP Signing");
    EXPECT_EQ(findOidName("1.3.6.1.5.5.7.3"), std::nullopt);
    EXPECT_EQ(findOidName(""), std::nullopt);
}

} // namespace
} // namespace kvx::certstore
