// SPDX-License-Identifier: Apache-2.0
#include <optional>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "kvx/certstore/store.h"
#include "kvx/testsupport/cert_factory.h"

namespace kvx::certstore {
namespace {

using testsupport::Attribute;
using testsupport::CertificateBuilder;
using testsupport::DistinguishedName;
using testsupport::parseName;
using ST = testsupport::StringType;

// value() throws std::bad_optional_access when the DER does not decode.
Certificate certificateOf(const testsupport::IssuedCert& issued) {
    return Certificate::fromEncoded(issued.der, {}).value();
}

// Failure throws with the decimal error code so that the test reports why the store did not open.
Store storeOf(const testsupport::IssuedCert& issued) {
    std::uint32_t error = 0;
    auto store = Store::openBytes(issued.der, error);
    if (!store)
        throw std::runtime_error("store does not open: " + std::to_string(error));
    return *std::move(store);
}

// codeSet defaults to UTF-8; cases that use another code set give it as the last initializer.
struct NameCase {
    const char* name;
    DistinguishedName dn;
    std::optional<std::string> altEmail;
    std::string displayName;
    std::string nameString;
    const char* codeSet = "UTF-8";
    friend std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }
};

class NameRendering : public ::testing::TestWithParam<NameCase> {};

// Every name is tried once as subject and once as issuer, and both readings must render the same.
TEST_P(NameRendering, SubjectAndIssuer) {
    const auto& c = GetParam();
    const text::CodeSet codeSet(c.codeSet);

    auto subjectSpec = CertificateBuilder{}.subject(c.dn).issuer("CN=Other");
    if (c.altEmail)
        subjectSpec.subjectAltEmail(*c.altEmail);
    // Through the store, which also admits the string types OpenSSL refuses in names.
    const auto subjectStore = storeOf(subjectSpec.build());
    const auto& asSubject = subjectStore.certificates().at(0);
    EXPECT_EQ(displayName(asSubject, NameKind::Subject, codeSet), c.displayName);
    EXPECT_EQ(nameString(asSubject, NameKind::Subject, codeSet), c.nameString);

    // The same name as issuer takes its alternative name from the issuer alternative name.
    auto issuerSpec = CertificateBuilder{}.subject("CN=Other").issuer(c.dn);
    // The subject alternative email is set to a different address, so a case passes only if the
    // issuer reading takes the issuer alternative name.
    if (c.altEmail)
        issuerSpec.issuerAltEmail(*c.altEmail).subjectAltEmail("wrong@example.org");
    const auto issuerStore = storeOf(issuerSpec.build());
    const auto& asIssuer = issuerStore.certificates().at(0);
    EXPECT_EQ(displayName(asIssuer, NameKind::Issuer, codeSet), c.displayName);
    EXPECT_EQ(nameString(asIssuer, NameKind::Issuer, codeSet), c.nameString);
}

// Builds a name of one RDN holding one attribute of the given string type.
DistinguishedName one(std::string type, std::string value, ST stringType) {
    return {{Attribute{std::move(type), std::move(value), stringType}}};
}

// displayName takes the first CN, else OU, else O, else an emailAddress attribute; an
// alternative-name email loses to O but wins over the fallback to the first attribute in encoded
// order. nameString lists every value in encoded order without type labels, joined by ", ", with
// members of a multi-valued RDN joined by " + ". An empty name gives empty strings, and a
// 3000-character value comes back whole.
INSTANTIATE_TEST_SUITE_P(
    Precedence, NameRendering,
    ::testing::Values(
        NameCase{"CommonNameFirst",
                 parseName("C=DE, O=Org, OU=Unit, CN=Common"),
                 {},
                 "Common",
                 "DE, Org, Unit, Common"},
        NameCase{"FirstOfSeveralCommonNames",
                 parseName("CN=First, CN=Second"),
                 {},
                 "First",
                 "First, Second"},
        NameCase{"UnitBeforeOrganization",
                 parseName("O=Org, OU=Unit, L=Town"),
                 {},
                 "Unit",
                 "Org, Unit, Town"},
        NameCase{"OrganizationBeforeEmail",
                 parseName("emailAddress=a@b.c, O=Org"),
                 {},
                 "Org",
                 "a@b.c, Org"},
        NameCase{"Email", parseName("C=US, emailAddress=a@b.c"), {}, "a@b.c", "US, a@b.c"},
        NameCase{"AltNameEmailBeforeFirstAttribute", parseName("C=US, L=Town"), "x@y.z", "x@y.z",
                 "US, Town"},
        NameCase{"FirstAttribute", parseName("L=Town, C=US"), {}, "Town", "Town, US"},
        NameCase{"PrecedenceBeatsAltName", parseName("C=US, O=Org"), "x@y.z", "Org", "US, Org"},
        NameCase{"EmptyNameUsesAltName", {}, "only@alt.name", "only@alt.name", ""},
        NameCase{"EmptyName", {}, {}, "", ""},
        NameCase{"MultiValuedRdn",
                 {{{"O", "AAA", ST::Utf8}, {"OU", "BBB", ST::Utf8}}, {{"CN", "Name", ST::Utf8}}},
                 {},
                 "Name",
                 "AAA + BBB, Name"},
        NameCase{"LongNameIsNeverCut",
                 one("CN", std::string(3000, 'x'), ST::Utf8),
                 {},
                 std::string(3000, 'x'),
                 std::string(3000, 'x')}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Only nameString quotes. A value is wrapped in double quotes if it contains , + = " < > ; or a
// line feed, starts with #, or has a leading blank or tab or a trailing blank. Inner quotes are
// doubled, and inner blanks alone leave the value unquoted. In a multi-valued RDN each member is
// quoted on its own, and displayName still picks OU over O there.
INSTANTIATE_TEST_SUITE_P(
    Quoting, NameRendering,
    ::testing::Values(
        NameCase{"Plain", parseName("CN=plain value, O=x"), {}, "plain value", "plain value, x"},
        NameCase{"Comma", one("CN", "a,b", ST::Utf8), {}, "a,b", "\"a,b\""},
        NameCase{"Plus", one("CN", "a+b", ST::Utf8), {}, "a+b", "\"a+b\""},
        NameCase{"Equals", one("CN", "a=b", ST::Utf8), {}, "a=b", "\"a=b\""},
        NameCase{"QuoteDoubled",
                 one("CN", "say \"hi\"", ST::Utf8),
                 {},
                 "say \"hi\"",
                 "\"say \"\"hi\"\"\""},
        NameCase{"Less", one("CN", "a<b", ST::Utf8), {}, "a<b", "\"a<b\""},
        NameCase{"Greater", one("CN", "a>b", ST::Utf8), {}, "a>b", "\"a>b\""},
        NameCase{"Hash", one("CN", "#1", ST::Utf8), {}, "#1", "\"#1\""},
        NameCase{"Semicolon", one("CN", "a;b", ST::Utf8), {}, "a;b", "\"a;b\""},
        NameCase{"LineFeed", one("CN", "a\nb", ST::Utf8), {}, "a\nb", "\"a\nb\""},
        NameCase{"LeadingBlank", one("CN", " lead", ST::Utf8), {}, " lead", "\" lead\""},
        NameCase{"TrailingBlank", one("CN", "trail ", ST::Utf8), {}, "trail ", "\"trail \""},
        NameCase{"LeadingTab", one("CN", "\tx", ST::Utf8), {}, "\tx", "\"\tx\""},
        NameCase{"InnerBlankOnly", one("CN", "a b", ST::Utf8), {}, "a b", "a b"},
        NameCase{"EachValueOfMultiValuedRdn",
                 {{{"O", "a,b", ST::Utf8}, {"OU", "c d", ST::Utf8}}},
                 {},
                 "c d",
                 "\"a,b\" + c d"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Single-byte string types pass their bytes through untouched, even when ISO-8859-1 is selected.
// UTF8, BMP and Universal strings are converted into the chosen code set, with '?' for each
// character it lacks, and any quoting wraps the converted text.
INSTANTIATE_TEST_SUITE_P(
    StringTypes, NameRendering,
    ::testing::Values(
        NameCase{"Printable", one("CN", "Plain 1", ST::Printable), {}, "Plain 1", "Plain 1"},
        NameCase{"TeletexByteForByte", one("CN", "Caf\xE9", ST::Teletex), {}, "Caf\xE9", "Caf\xE9"},
        NameCase{"Ia5ByteForByte",
                 one("CN", "\xC3\xA9\xFF", ST::Ia5),
                 {},
                 "\xC3\xA9\xFF",
                 "\xC3\xA9\xFF"},
        NameCase{"Visible", one("CN", "Caf\xE9 v", ST::Visible), {}, "Caf\xE9 v", "Caf\xE9 v"},
        NameCase{"General", one("CN", "Caf\xE9 g", ST::General), {}, "Caf\xE9 g", "Caf\xE9 g"},
        NameCase{"Graphic", one("CN", "Caf\xE9 r", ST::Graphic), {}, "Caf\xE9 r", "Caf\xE9 r"},
        NameCase{
            "Videotex", one("OU", "Caf\xE9,x", ST::Videotex), {}, "Caf\xE9,x", "\"Caf\xE9,x\""},
        NameCase{"Numeric", one("CN", "0123", ST::Numeric), {}, "0123", "0123"},
        NameCase{"EightBitTypesIgnoreCodeSet",
                 one("CN", "Caf\xE9", ST::Teletex),
                 {},
                 "Caf\xE9",
                 "Caf\xE9",
                 "ISO-8859-1"},
        NameCase{
            "Utf8", one("CN", "Z\xC3\xBCrich", ST::Utf8), {}, "Z\xC3\xBCrich", "Z\xC3\xBCrich"},
        NameCase{"Utf8ToLatin1",
                 one("CN", "Z\xC3\xBCrich", ST::Utf8),
                 {},
                 "Z\xFCrich",
                 "Z\xFCrich",
                 "ISO-8859-1"},
        NameCase{"Utf8CharacterLatin1Lacks",
                 one("CN", "\xE6\x97\xA5 x", ST::Utf8),
                 {},
                 "? x",
                 "? x",
                 "ISO-8859-1"},
        NameCase{"Bmp", one("CN", "Z\xC3\xBCrich", ST::Bmp), {}, "Z\xC3\xBCrich", "Z\xC3\xBCrich"},
        NameCase{"BmpToLatin1",
                 one("CN", "\xC3\xA9\xE2\x82\xAC", ST::Bmp),
                 {},
                 "\xE9?",
                 "\xE9?",
                 "ISO-8859-1"},
        NameCase{"Universal",
                 one("CN", "\xE6\x97\xA5\xF0\x9F\x98\x80", ST::Universal),
                 {},
                 "\xE6\x97\xA5\xF0\x9F\x98\x80",
                 "\xE6\x97\xA5\xF0\x9F\x98\x80"},
        NameCase{"UniversalToEucJp",
                 one("CN", "\xE6\x97\xA5\xC3\xA9", ST::Universal),
                 {},
                 "\xC6\xFC\x8F\xAB\xB1",
                 "\xC6\xFC\x8F\xAB\xB1",
                 "EUC-JP"},
        NameCase{"QuotingAppliesToConvertedText",
                 one("CN", "\xC3\xA9,", ST::Bmp),
                 {},
                 "\xE9,",
                 "\"\xE9,\"",
                 "ISO-8859-1"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Values OpenSSL will not build into a certificate, given to the rendering directly.
TEST(NameRendering, OddValuesRenderWithoutOverrun) {
    // A raw ASN.1 type tag, its content bytes and the UTF-8 text expected back.
    struct Odd {
        int type;
        std::string bytes;
        std::string expected;
    };
    using namespace std::string_literals;
    // Odd-length BMP data and Universal data with a partial trailing unit lose that unit to '?'. A
    // surrogate pair joins into one character, while an unpaired surrogate becomes '?'. A
    // Universal value past the Unicode range and an invalid UTF-8 byte also become '?'.
    for (const auto& [type, bytes, expected] :
         {Odd{V_ASN1_BMPSTRING, "\0A\0"s, "A?"},
          Odd{V_ASN1_BMPSTRING, "\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
          Odd{V_ASN1_BMPSTRING, "\xD8\x3D\0B"s, "?B"},
          Odd{V_ASN1_UNIVERSALSTRING, "\0\0\0A\0"s, "A?"},
          Odd{V_ASN1_UNIVERSALSTRING, "\0\x11\0\0"s, "?"}, Odd{V_ASN1_UTF8STRING, "a\xFFz"s, "a?z"},
          Odd{V_ASN1_SEQUENCE, "\x30\x03\x02\x01\x05"s, "#3003020105"},
          Odd{V_ASN1_BIT_STRING, "\xA0"s, "#030200A0"},
          Odd{V_ASN1_OCTET_STRING, std::string(200, 'a'), [] {
                  // Types that are not text render as '#' and the upper-case hex of their DER
                  // encoding. The sequence's stored bytes already form that encoding; the bit
                  // string gains tag 03, length 02 and the unused-bits octet 00; the 200-byte
                  // octet string takes the long length form 81 C8 after tag 04.
                  std::string hex = "#0481C8";
                  for (int i = 0; i < 200; ++i)
                      hex += "61";
                  return hex;
              }()}}) {
        const ossl::Asn1StringPtr value(ASN1_STRING_type_new(type));
        // The length is passed explicitly because several values contain zero bytes.
        ASSERT_EQ(ASN1_STRING_set(value.get(), bytes.data(), static_cast<int>(bytes.size())), 1);
        EXPECT_EQ(attributeValueText(value.get(), text::CodeSet("UTF-8")), expected);
    }
}

// The friendly-name property replaces only the subject's display name. The issuer keeps its own
// display name, and a certificate without the property falls back to the subject's.
TEST(FriendlyDisplayName, PropertyForSubjectOnly) {
    const auto issued = CertificateBuilder{}.subject("CN=Subject").issuer("CN=Issuer").build();
    const text::CodeSet utf8("UTF-8");
    // The property is read as little-endian 16-bit units up to the first zero unit, so the 'x'
    // after it is never shown.
    const std::vector<std::uint8_t> friendly{'M', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 'x', 0};
    const auto named =
        Certificate::fromEncoded(issued.der, {{CERT_FRIENDLY_NAME_PROP_ID, friendly}}).value();
    EXPECT_EQ(friendlyDisplayName(named, NameKind::Subject, utf8), "M\xC3\xA9\xF0\x9F\x98\x80");
    // In ISO-8859-1 the character it lacks becomes '?'.
    EXPECT_EQ(friendlyDisplayName(named, NameKind::Subject, text::CodeSet("ISO-8859-1")), "M\xE9?");
    EXPECT_EQ(friendlyDisplayName(named, NameKind::Issuer, utf8), "Issuer");

    const auto plain = certificateOf(issued);
    EXPECT_EQ(friendlyDisplayName(plain, NameKind::Subject, utf8), "Subject");

    // A name without its terminating zero, ending in half a code unit.
    const auto unterminated =
        Certificate::fromEncoded(issued.der, {{CERT_FRIENDLY_NAME_PROP_ID, {'a', 0, 'b'}}}).value();
    // The odd trailing byte is dropped rather than shown as '?', and reading stops at the end of
    // the data when no zero unit comes.
    EXPECT_EQ(friendlyDisplayName(unterminated, NameKind::Subject, utf8), "a");
}

} // namespace
} // namespace kvx::certstore
