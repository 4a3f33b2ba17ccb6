// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <span>

#include <openssl/err.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/certificate_files.h"
#include "kvx/testsupport/temp_dir.h"

namespace kvx::certstore {
namespace {

using testsupport::CertificateBuilder;

// Tests how Store::openBytes and Store::open accept or refuse input, reporting a CRYPT_E code
// through the error argument on refusal. Parameterized suites list refused inputs with their
// expected code, and accepted inputs (StoreWriter output, the test support's PKCS7 in DER or PEM,
// and a lone DER or PEM certificate) with the subjects they yield in order. Other tests cover how
// copies of one certificate merge their properties, how certificates outlive the store and its
// bytes, when thumbprints are given or computed, and that refusals leave OpenSSL's error queue
// empty. Names are rendered through kUtf8, and the three test certificates form a chain in which B
// is signed by A and C by B.
const text::CodeSet kUtf8("UTF-8");

// Function-local statics build each certificate once, on first call; certB calls certA and certC
// calls certB, so an issuer always exists before the certificate it signs, whatever order the
// tests run in.
const testsupport::IssuedCert& certA() {
    static const auto cert = CertificateBuilder{}.subject("CN=A").build();
    return cert;
}
const testsupport::IssuedCert& certB() {
    static const auto cert = CertificateBuilder{}.subject("CN=B").signedBy(certA()).build();
    return cert;
}
const testsupport::IssuedCert& certC() {
    static const auto cert = CertificateBuilder{}.subject("CN=C").signedBy(certB()).build();
    return cert;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
// An absent property and a present but empty one both give an empty Bytes, so comparing with
// Bytes{} cannot tell them apart; tests use hasProperty or the optional itself for that.
Bytes bytesOf(std::optional<std::span<const std::uint8_t>> property) {
    return property ? Bytes(property->begin(), property->end()) : Bytes{};
}

// The vector is taken by value and the copy is shortened; a size larger than the input would pad
// it with zero bytes instead.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// A certificate whose notBefore text is no time: d2i accepts it, the store must not.
Bytes certWithBrokenTime() {
    // The time text is found by searching the DER; replacing its fifth character with 'x' changes
    // no length, so only the time's content is wrong.
    auto der = CertificateBuilder{}.subject("CN=Broken").notBeforeText("200101000000Z").build().der;
    const std::string_view time = "200101000000Z";
    const auto at = std::search(der.begin(), der.end(), time.begin(), time.end());
    EXPECT_NE(at, der.end());
    *(at + 4) = 'x';
    return der;
}

// certB with one byte of its public key info replaced: `at` counts from the key algorithm's
// object identifier (id-ecPublicKey) when `inKey` is false, else from the key's bit string.
Bytes certBWithKeyByte(bool inKey, std::size_t at, std::uint8_t value) {
    // The search stops at the first match in certB's encoding; `at` 0 replaces the marker's own
    // first byte, and `at` 3 with the three-byte marker replaces the first byte after it.
    auto der = certB().der;
    const Bytes marker = inKey ? Bytes{0x03, 0x42, 0x00}
                               : Bytes{0x06, 0x07, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};
    const auto found = std::search(der.begin(), der.end(), marker.begin(), marker.end());
    EXPECT_NE(found, der.end());
    *(found + static_cast<long>(at)) = value;
    return der;
}

// Each subject is rendered with kUtf8 in the store's enumeration order, the form the Accepted
// cases list.
std::vector<std::string> subjects(const Store& store) {
    std::vector<std::string> names;
    for (const auto& cert : store.certificates())
        names.push_back(displayName(cert, NameKind::Subject, kUtf8));
    return names;
}

// name labels the gtest case and is what operator<< prints instead of the bytes; bytes is run
// inside the test body, so any certificate it needs is built then; error is the code openBytes
// must report.
struct Malformed {
    const char* name;
    std::function<Bytes()> bytes;
    std::uint32_t error;
    friend std::ostream& operator<<(std::ostream& out, const Malformed& c) { return out << c.name; }
};

class MalformedStore : public ::testing::TestWithParam<Malformed> {};

// error starts at 0, so a refusal that sets no code fails the comparison; a mismatch is printed in
// hex.
TEST_P(MalformedStore, FailsWithItsCode) {
    const Bytes bytes = GetParam().bytes();
    std::uint32_t error = 0;
    const auto store = Store::openBytes(bytes, error);
    EXPECT_FALSE(store);
    EXPECT_EQ(error, GetParam().error) << std::hex << error;
}

// An empty writer's output without the end marker, which the HeaderOnly case opens as an empty
// store; bytes appended to it go straight to the element reader.
Bytes header() {
    return StoreWriter{}.bytes(false);
}
// std::mt19937 output is fixed by the standard for a given seed, so each seed yields the same
// bytes everywhere and the expected code for them stays stable; each draw keeps only its low eight
// bits.
Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(random());
    return out;
}

// Inputs recognized as no accepted form (empty, a header cut to six bytes, foreign leading bytes,
// random or text bytes, PEM armour with nothing decodable, raw DER with a trailing byte) give
// CRYPT_E_BAD_ENCODE; element bytes that run out, including a property element that no certificate
// follows, give CRYPT_E_ASN1_EOD; a complete element whose certificate does not parse gives
// CRYPT_E_ASN1_BADTAG.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedStore,
    ::testing::Values(
        Malformed{"EmptyFile", [] { return Bytes{}; }, CRYPT_E_BAD_ENCODE},
        Malformed{"HeaderCut", [] { return cut(header(), 6); }, CRYPT_E_BAD_ENCODE},
        Malformed{"WrongMagic", [] { return bytesOf(std::string("\0\0\0\0CERX", 8)); },
                  CRYPT_E_BAD_ENCODE},
        Malformed{"RandomBytes", [] { return randomBytes(4096, 7); }, CRYPT_E_BAD_ENCODE},
        Malformed{"TextFile", [] { return bytesOf("hello, store\n"); }, CRYPT_E_BAD_ENCODE},
        Malformed{
            "PemWithoutCertificate",
            [] { return bytesOf("-----BEGIN CERTIFICATE-----\n!!\n-----END CERTIFICATE-----\n"); },
            CRYPT_E_BAD_ENCODE},
        Malformed{"DerWithTrailingBytes",
                  [] {
                      // One zero byte after otherwise valid raw DER gets the whole input refused
                      // as unrecognized, while the same bytes inside an element
                      // (CertificateElementWithTrailingBytes) give BADTAG instead.
                      auto der = certA().der;
                      der.push_back(0);
                      return der;
                  },
                  CRYPT_E_BAD_ENCODE},
        // The key is not decoded, but its place in the structure still is.
        Malformed{
            "KeyNotABitString",
            [] { return StoreWriter{}.addCertificate(certBWithKeyByte(true, 0, 0x04)).bytes(); },
            CRYPT_E_ASN1_BADTAG},
        Malformed{"ElementHeaderCut",
                  [] {
                      // A valid store without its end marker, then only six bytes of a further
                      // element, so the reader runs out inside that element.
                      auto bytes = StoreWriter{}.addCertificate(certA().der).bytes(false);
                      bytes.insert(bytes.end(), {32, 0, 0, 0, 1, 0});
                      return bytes;
                  },
                  CRYPT_E_ASN1_EOD},
        Malformed{"LengthPastEnd",
                  [] { return cut(StoreWriter{}.addCertificate(certA().der).bytes(false), 100); },
                  CRYPT_E_ASN1_EOD},
        Malformed{"CutInsideLastCertificate",
                  [] {
                      const auto full = StoreWriter{}
                                            .addCertificate(certA().der)
                                            .addCertificate(certB().der)
                                            .bytes(false);
                      // Dropping only the final byte leaves every element header whole and
                      // shortens B's element by one byte, which is enough for EOD.
                      return cut(full, full.size() - 1);
                  },
                  CRYPT_E_ASN1_EOD},
        Malformed{
            "HugeClaimedLength",
            [] {
                auto bytes = header();
                // An element header whose length field claims far more than the single byte that
                // follows it; the refusal is EOD, the same code as a plain truncation.
                bytes.insert(bytes.end(), {32, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x30});
                return bytes;
            },
            CRYPT_E_ASN1_EOD},
        Malformed{"HugePropertyLength",
                  [] {
                      auto bytes = header();
                      // The same for an element with id 11: a claimed length past the input is EOD
                      // even though no certificate is involved.
                      bytes.insert(bytes.end(), {11, 0, 0, 0, 1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F});
                      return bytes;
                  },
                  CRYPT_E_ASN1_EOD},
        Malformed{"PropertiesWithoutTheirCertificate",
                  [] { return StoreWriter{}.addElement(11, utf16leZ("x")).bytes(false); },
                  CRYPT_E_ASN1_EOD},
        Malformed{"UnparsableCertificateElement",
                  [] {
                      // The good certificate before the junk element does not save the store: one
                      // unparsable certificate element refuses all of it.
                      return StoreWriter{}
                          .addCertificate(certA().der)
                          .addElement(32, bytesOf("junk"))
                          .bytes();
                  },
                  CRYPT_E_ASN1_BADTAG},
        Malformed{"EmptyCertificateElement",
                  [] { return StoreWriter{}.addElement(32, Bytes{}).bytes(); },
                  CRYPT_E_ASN1_BADTAG},
        Malformed{"CertificateElementWithTrailingBytes",
                  [] {
                      auto der = certA().der;
                      der.push_back(0);
                      // The element's length covers the trailing zero, so the container reads
                      // cleanly and the certificate check itself refuses it.
                      return StoreWriter{}.addElement(32, der).bytes();
                  },
                  CRYPT_E_ASN1_BADTAG},
        Malformed{"CertificateCutButElementConsistent",
                  [] { return StoreWriter{}.addElement(32, cut(certA().der, 50)).bytes(); },
                  CRYPT_E_ASN1_BADTAG},
        Malformed{"ValidityNotATime",
                  [] { return StoreWriter{}.addCertificate(certWithBrokenTime()).bytes(); },
                  CRYPT_E_ASN1_BADTAG},
        Malformed{"HeaderThenRandomBytes",
                  [] {
                      // Random bytes after a valid header are read as elements; for this seed's
                      // fixed bytes the reader runs out before anything else is found wrong.
                      auto bytes = header();
                      const auto noise = randomBytes(300, 3);
                      bytes.insert(bytes.end(), noise.begin(), noise.end());
                      return bytes;
                  },
                  CRYPT_E_ASN1_EOD}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A name value whose bytes do not fit its string type makes OpenSSL refuse the certificate, and
// the store with it; a value whose bytes fit opens. The subject's two-byte value "qz" is
// replaced by another tag and two other bytes.
struct NameValue {
    const char* name;
    std::uint8_t tag;
    std::uint8_t first, second;
    // opens is expected both from Store::openBytes and from d2i_X509, so each case checks that the
    // store and OpenSSL agree.
    bool opens;
    friend std::ostream& operator<<(std::ostream& out, const NameValue& c) { return out << c.name; }
};

class NameValueBytes : public ::testing::TestWithParam<NameValue> {};

TEST_P(NameValueBytes, OpenAsOpenSslDecodesTheCertificate) {
    // CN=qz gives a two-byte UTF8String that is easy to find; only its tag and its two value bytes
    // are overwritten, so every length stays valid.
    auto der = CertificateBuilder{}.subject("CN=qz").build().der;
    const Bytes value{V_ASN1_UTF8STRING, 2, 'q', 'z'};
    const auto at = std::search(der.begin(), der.end(), value.begin(), value.end());
    ASSERT_NE(at, der.end());
    *at = GetParam().tag;
    *(at + 2) = GetParam().first;
    *(at + 3) = GetParam().second;

    std::uint32_t error = 0;
    const auto store = Store::openBytes(StoreWriter{}.addCertificate(der).bytes(), error);
    EXPECT_EQ(static_cast<bool>(store), GetParam().opens);
    if (!GetParam().opens) {
        // Only a refusal checks the code; when the store opens, error is left unchecked.
        EXPECT_EQ(error, CRYPT_E_ASN1_BADTAG) << std::hex << error;
    }
    const unsigned char* p = der.data();
    const ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    // d2i_X509 queues errors when it fails; clearing them keeps them out of later tests, which
    // expect an empty queue.
    ERR_clear_error();
    EXPECT_EQ(x509 != nullptr, GetParam().opens);
}

// OpenSSL reads names of up to a mebibyte whole; a certificate with a longer one is refused.
// OpenSSL cannot make one, so a name just short of the limit is grown in the encoding: each
// relative name takes 61 bytes, and the certificate, its signed part and the name each have a
// three-byte length.
Bytes certWithNameGrownBy(std::size_t extraRelativeNames) {
    // 17,000 relative names of 61 bytes make a 1,037,000-byte name, close enough to a mebibyte
    // that a few hundred inserted copies cross it.
    const testsupport::DistinguishedName name(
        17000, {{"O", std::string(50, 'n'), testsupport::StringType::Utf8}});
    auto der = CertificateBuilder{}.subject(name).build().der;
    // The opening bytes of a relative name up to its 50-byte value; its 2 header bytes plus 59
    // content bytes are the 61 copied below.
    const Bytes firstRdn{0x31, 59, 0x30, 57, 0x06, 0x03, 0x55, 0x04, 0x0A, V_ASN1_UTF8STRING, 50};
    const auto rdn = std::search(der.begin(), der.end(), firstRdn.begin(), firstRdn.end());
    EXPECT_NE(rdn, der.end());
    // The name's own header is taken to be the five bytes right before its first relative name, a
    // tag, 0x83 and three length bytes; the loop below checks that 0x83.
    const auto nameAt = static_cast<std::size_t>(rdn - der.begin()) - 5;
    // The copy is made before any insertion, since inserting into der invalidates rdn.
    const Bytes one(rdn, rdn + 61);
    const std::size_t extra = extraRelativeNames * one.size();
    // Each copy goes right after the name's header, so nothing before nameAt + 5, the three
    // headers included, moves.
    for (std::size_t i = 0; i < extraRelativeNames; ++i)
        der.insert(der.begin() + static_cast<long>(nameAt + 5), one.begin(), one.end());
    // Offset 0 is the certificate's header and 5 the signed part's, which starts right after it;
    // each three-byte big-endian length grows by extra, e.g. 189 * 61 = 11,529 bytes.
    for (const std::size_t header : {std::size_t{0}, std::size_t{5}, nameAt}) {
        EXPECT_EQ(der[header + 1], 0x83);
        std::size_t length = std::size_t{der[header + 2]} << 16 |
                             std::size_t{der[header + 3]} << 8 | der[header + 4];
        length += extra;
        der[header + 2] = static_cast<std::uint8_t>(length >> 16);
        der[header + 3] = static_cast<std::uint8_t>(length >> 8);
        der[header + 4] = static_cast<std::uint8_t>(length);
    }
    return der;
}

TEST(NameLength, UpToAMebibyteAsOpenSslReadsIt) {
    // 5 + 17,189 * 61 bytes fit in a mebibyte, 5 + 17,190 * 61 do not.
    for (const std::size_t extra : {189u, 190u}) {
        const auto der = certWithNameGrownBy(extra);
        const unsigned char* p = der.data();
        const ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
        ERR_clear_error();
        const bool fits = extra == 189;
        EXPECT_EQ(x509 != nullptr, fits) << extra;
        std::uint32_t error = 0;
        // The raw DER goes straight to openBytes, which takes a lone certificate as the Der case
        // shows, so the store's limit is checked against OpenSSL's.
        EXPECT_EQ(static_cast<bool>(Store::openBytes(der, error)), fits) << extra;
    }
}

// Each expected outcome is what d2i_X509 gives for the changed bytes, which the test checks as
// well; PrintableString and T61String values are accepted with any bytes, while UTF8String,
// BMPString and UniversalString values can be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameValueBytes,
    ::testing::Values(NameValue{"Utf8", V_ASN1_UTF8STRING, 0xC3, 0xA9, true},
                      NameValue{"Utf8Malformed", V_ASN1_UTF8STRING, 0xC3, 0x28, false},
                      NameValue{"Utf8Surrogate", V_ASN1_UTF8STRING, 0xED, 0xA0, false},
                      NameValue{"Bmp", V_ASN1_BMPSTRING, 0x00, 0xE9, true},
                      NameValue{"BmpSurrogate", V_ASN1_BMPSTRING, 0xD8, 0x00, false},
                      NameValue{"UniversalCut", V_ASN1_UNIVERSALSTRING, 0x00, 0x41, false},
                      NameValue{"PrintableAnyByte", V_ASN1_PRINTABLESTRING, 0xFF, 0x00, true},
                      NameValue{"TeletexAnyByte", V_ASN1_T61STRING, 0xE9, 0x80, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct Accepted {
    const char* name;
    std::function<Bytes()> bytes;
    std::vector<std::string> subjects; // in enumeration order
    friend std::ostream& operator<<(std::ostream& out, const Accepted& c) { return out << c.name; }
};

class AcceptedForm : public ::testing::TestWithParam<Accepted> {};

// ASSERT stops the test before subjects() would dereference an empty optional.
TEST_P(AcceptedForm, EnumeratesInReverseFileOrder) {
    const Bytes bytes = GetParam().bytes();
    std::uint32_t error = 0;
    const auto store = Store::openBytes(bytes, error);
    ASSERT_TRUE(store) << std::hex << error;
    EXPECT_EQ(subjects(*store), GetParam().subjects);
}

// Serialized stores open with or without the end marker and ignore bytes after it; PKCS7 in DER or
// PEM collapses duplicates; a lone DER certificate opens, and from PEM only the first certificate
// after any leading text is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedForm,
    ::testing::Values(
        Accepted{"Serialized",
                 [] {
                     // Written A, B, C, they enumerate as C, B, A.
                     return StoreWriter{}
                         .addCertificate(certA().der)
                         .addCertificate(certB().der)
                         .addCertificate(certC().der)
                         .bytes();
                 },
                 {"C", "B", "A"}},
        Accepted{"HeaderOnly", [] { return StoreWriter{}.bytes(false); }, {}},
        Accepted{"EndMarkerOnly", [] { return StoreWriter{}.bytes(); }, {}},
        Accepted{"NoEndMarker",
                 [] {
                     return StoreWriter{}
                         .addCertificate(certA().der)
                         .addCertificate(certB().der)
                         .bytes(false);
                 },
                 {"B", "A"}},
        Accepted{"BytesAfterEndMarkerIgnored",
                 [] {
                     // The three bytes after the end marker are never read.
                     auto bytes = StoreWriter{}.addCertificate(certA().der).bytes();
                     bytes.insert(bytes.end(), {1, 2, 3});
                     return bytes;
                 },
                 {"A"}},
        Accepted{"CrlAndCtlSkipped",
                 [] {
                     // The element with id 33 holds text and the one with id 34 is empty; neither
                     // is parsed, and the certificates around them still open.
                     return StoreWriter{}
                         .addCertificate(certA().der)
                         .addElement(33, bytesOf("not even a CRL"))
                         .addElement(34, Bytes{})
                         .addCertificate(certB().der)
                         .bytes();
                 },
                 {"B", "A"}},
        Accepted{"UnknownPropertiesSkipped",
                 [] {
                     // Elements with ids 20 and 0x1000 before A neither refuse the store nor add a
                     // certificate.
                     return StoreWriter{}
                         .addElement(20, bytesOf("?"))
                         .addElement(0x1000, Bytes{})
                         .addCertificate(certA().der)
                         .bytes();
                 },
                 {"A"}},
        Accepted{"DuplicateKeptOnce",
                 [] {
                     // The second copy of A merges into the first rather than being listed again,
                     // so A keeps the place of its first appearance.
                     return StoreWriter{}
                         .addCertificate(certA().der)
                         .addCertificate(certB().der)
                         .addCertificate(certA().der, true)
                         .addCertificate(certC().der)
                         .bytes();
                 },
                 {"C", "B", "A"}},
        Accepted{"Pkcs7Der",
                 [] {
                     // Two certificates in one PKCS7 enumerate in reverse, as in the serialized
                     // form.
                     return testsupport::pkcs7Der({certA().der, certB().der});
                 },
                 {"B", "A"}},
        Accepted{"Pkcs7Pem",
                 [] {
                     // A appears twice in the PKCS7 yet is listed once.
                     return bytesOf(testsupport::pkcs7Pem({certA().der, certB().der, certA().der}));
                 },
                 {"B", "A"}},
        Accepted{"Pkcs7WithoutCertificates", [] { return testsupport::pkcs7Der({}); }, {}},
        Accepted{"Der", [] { return certB().der; }, {"B"}},
        // Nothing reads the public key, so a key OpenSSL cannot decode is no reason to refuse.
        Accepted{
            "KeyOfUnknownAlgorithm",
            [] { return StoreWriter{}.addCertificate(certBWithKeyByte(false, 8, 0x7F)).bytes(); },
            {"B"}},
        Accepted{
            "KeyPointMalformed",
            [] { return StoreWriter{}.addCertificate(certBWithKeyByte(true, 3, 0x05)).bytes(); },
            {"B"}},
        Accepted{"Pem", [] { return bytesOf("leading text\n" + certC().pem()); }, {"C"}},
        Accepted{"PemOnlyFirstCertificate",
                 [] { return bytesOf(certC().pem() + certA().pem()); },
                 {"C"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Store, DuplicateIsKeptOnceWithThePropertiesOfAllItsCopies) {
    // The key provider of the second copy must survive: without it a personal certificate
    // would be checked as an intermediate. The friendly name both carry keeps the first value.
    const auto bytes = StoreWriter{}
                           .addCertificate(certA().der, false, "first")
                           .addCertificate(certB().der)
                           .addCertificate(certA().der, true, "second")
                           .bytes();
    std::uint32_t error = 0;
    const auto store = Store::openBytes(bytes, error);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->certificates().size(), 2u);
    const auto& cert = store->certificates()[1]; // the first in the file enumerates last
    EXPECT_EQ(cert.encoded().size(), certA().der.size());
    // Only the second copy carried a key provider, so finding it here shows the merge reached the
    // kept entry.
    EXPECT_TRUE(cert.hasProperty(CERT_KEY_PROV_INFO_PROP_ID));
    EXPECT_EQ(friendlyDisplayName(cert, NameKind::Subject, kUtf8), "first");
}

TEST(Store, CopiesScatteredThroughTheFileMergeInFileOrder) {
    // Each property comes from the first copy that carries it; of two elements of one id before
    // one certificate the last counts.
    const Bytes usage{0x30, 0x0A, 0x06, 0x08, 0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x01};
    // Walking the file: 'overwritten' and then 'first' both come before the first A, and the later
    // one counts; the first copy carrying a hash is the second A, so 0x11 beats 0x22; usage
    // arrives with the third A and the key provider with the second. A, B, C first appear in that
    // order, so they enumerate as C, B, A.
    const auto bytes = StoreWriter{}
                           .addElement(CERT_FRIENDLY_NAME_PROP_ID, utf16leZ("overwritten"))
                           .addCertificate(certA().der, false, "first")
                           .addCertificate(certB().der)
                           .addElement(CERT_SHA1_HASH_PROP_ID, Bytes(20, 0x11))
                           .addCertificate(certA().der, true, "second")
                           .addCertificate(certC().der)
                           .addElement(CERT_SHA1_HASH_PROP_ID, Bytes(20, 0x22))
                           .addElement(CERT_ENHKEY_USAGE_PROP_ID, usage)
                           .addCertificate(certA().der)
                           .addCertificate(certB().der, true)
                           .addCertificate(certA().der, false, "third")
                           .bytes();
    std::uint32_t error = 0;
    const auto store = Store::openBytes(bytes, error);
    ASSERT_TRUE(store) << std::hex << error;
    EXPECT_EQ(subjects(*store), (std::vector<std::string>{"C", "B", "A"}));
    // Index 2 is A, the certificate that appeared first.
    const auto& a = store->certificates()[2];
    EXPECT_EQ(friendlyDisplayName(a, NameKind::Subject, kUtf8), "first");
    EXPECT_EQ(bytesOf(a.property(CERT_KEY_PROV_INFO_PROP_ID)), keyProviderInfo("kvx-key"));
    EXPECT_EQ(a.thumbprint(), Bytes(20, 0x11));
    EXPECT_EQ(bytesOf(a.property(CERT_ENHKEY_USAGE_PROP_ID)), usage);
    // B's second copy, flagged true, gives B the key provider; C never has one.
    EXPECT_TRUE(store->certificates()[1].hasProperty(CERT_KEY_PROV_INFO_PROP_ID));
    EXPECT_FALSE(store->certificates()[0].hasProperty(CERT_KEY_PROV_INFO_PROP_ID));
}

TEST(Store, CertificatesOutliveTheStoreAndTheBytesTheyWereReadFrom) {
    // Certificates view the file's mapping or the store's copy of the bytes; a copy taken from
    // the store must keep what it views, merged properties included.
    const auto bytes = StoreWriter{}
                           .addCertificate(certB().der, false, "bee")
                           .addCertificate(certA().der)
                           .addCertificate(certB().der, true)
                           .bytes();
    testsupport::TempDir dir;
    const auto path = dir.write("key.sto", bytes);
    std::vector<Certificate> fromFile, fromBytes;
    {
        std::uint32_t error = 0;
        // value() throws if the file fails to open, which ends the test there.
        fromFile = Store::open(path, error).value().certificates();
        auto buffer = std::make_unique<Bytes>(bytes);
        fromBytes = Store::openBytes(*buffer, error).value().certificates();
        std::fill(buffer->begin(), buffer->end(), 0);
    }
    std::filesystem::remove(path);
    for (const auto* certificates : {&fromFile, &fromBytes}) {
        ASSERT_EQ(certificates->size(), 2u);
        // B appears first in the file, so it enumerates last; its name 'bee' and its key provider
        // come from different copies.
        const Certificate& b = certificates->at(1);
        EXPECT_EQ(Bytes(b.encoded().begin(), b.encoded().end()), certB().der);
        EXPECT_EQ(friendlyDisplayName(b, NameKind::Subject, kUtf8), "bee");
        EXPECT_EQ(bytesOf(b.property(CERT_KEY_PROV_INFO_PROP_ID)), keyProviderInfo("kvx-key"));
        EXPECT_EQ(displayName(certificates->at(0), NameKind::Issuer, kUtf8), "A");
    }
}

TEST(Store, KeepsPropertiesAndComputesThumbprint) {
    const Bytes givenHash(20, 0xAB);
    const Bytes usage{0x30, 0x0A, 0x06, 0x08, 0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x01};
    // Properties written before a certificate attach to it: the hash and usage go to A and id 5 is
    // dropped, while the friendly name written before the element with CERT_CRL_PROP_ID goes to
    // neither certificate.
    const auto bytes = StoreWriter{}
                           .addElement(CERT_SHA1_HASH_PROP_ID, givenHash)
                           .addElement(CERT_ENHKEY_USAGE_PROP_ID, usage)
                           .addElement(5, bytesOf("dropped"))
                           .addCertificate(certA().der, true)
                           .addElement(CERT_FRIENDLY_NAME_PROP_ID, utf16leZ("lost"))
                           .addElement(CERT_CRL_PROP_ID, bytesOf("crl"))
                           .addCertificate(certB().der)
                           .bytes();
    std::uint32_t error = 0;
    const auto store = Store::openBytes(bytes, error);
    ASSERT_TRUE(store) << std::hex << error;
    const auto& b = store->certificates()[0];
    const auto& a = store->certificates()[1];

    // A given hash property is returned as the thumbprint unchanged, although twenty 0xAB bytes
    // are not A's SHA-1.
    EXPECT_EQ(a.thumbprint(), givenHash);
    EXPECT_EQ(bytesOf(a.property(CERT_ENHKEY_USAGE_PROP_ID)), usage);
    EXPECT_EQ(bytesOf(a.property(CERT_KEY_PROV_INFO_PROP_ID)), keyProviderInfo("kvx-key"));
    EXPECT_FALSE(a.hasProperty(5));
    EXPECT_FALSE(a.property(CERT_FRIENDLY_NAME_PROP_ID));

    // The friendly name before the CRL belonged to the CRL; B's hash is computed.
    EXPECT_FALSE(b.hasProperty(CERT_FRIENDLY_NAME_PROP_ID));
    Bytes expectedHash(SHA_DIGEST_LENGTH);
    SHA1(certB().der.data(), certB().der.size(), expectedHash.data());
    // B has no hash property, so its thumbprint is the SHA-1 of its encoding.
    EXPECT_EQ(b.thumbprint(), expectedHash);
    EXPECT_EQ(Bytes(b.encoded().begin(), b.encoded().end()), certB().der);
}

TEST(Store, OpenReadsFileAndReportsFileErrors) {
    testsupport::TempDir dir;
    const auto path = dir.write("key.sto", StoreWriter{}.addCertificate(certA().der).bytes());
    std::uint32_t error = 0;
    const auto store = Store::open(path, error);
    ASSERT_TRUE(store);
    EXPECT_EQ(subjects(*store), std::vector<std::string>{"A"});

    // A missing file and a directory both fail with CRYPT_E_FILE_ERROR; error is reset each time
    // so a stale code cannot pass.
    for (const auto& bad : {dir.file("missing.sto"), dir.path()}) {
        error = 0;
        EXPECT_FALSE(Store::open(bad, error)) << bad;
        EXPECT_EQ(error, CRYPT_E_FILE_ERROR) << bad;
    }
    error = 0;
    // An empty file is read without a file error and refused for its content, as empty bytes are.
    EXPECT_FALSE(Store::open(dir.write("empty.sto", Bytes{}), error));
    EXPECT_EQ(error, CRYPT_E_BAD_ENCODE);
}

TEST(OpensslErrors, TakeErrorsReportsFirstAndEmptiesQueue) {
    // Drains anything earlier tests left, so the message read below comes from this d2i_X509.
    ossl::takeErrors();
    const unsigned char junk[] = {0x30, 0x03, 0x02, 0x01};
    const unsigned char* p = junk;
    EXPECT_EQ(d2i_X509(nullptr, &p, sizeof junk), nullptr);
    const auto first = ossl::takeErrors();
    // OpenSSL's error strings carry the 'error:' prefix.
    EXPECT_NE(first.find("error:"), std::string::npos) << first;
    // takeErrors leaves the queue empty, so a second call returns an empty string.
    EXPECT_EQ(ERR_peek_error(), 0u);
    EXPECT_EQ(ossl::takeErrors(), "");
}

TEST(OpensslErrors, StoreLeavesNoErrorsBehind) {
    // Three refusals along different paths: unrecognized text, a certificate element holding one
    // byte of text, and PKCS7 PEM armour around 'zz'.
    for (const Bytes& bytes :
         {bytesOf("garbage"), StoreWriter{}.addElement(32, bytesOf("x")).bytes(),
          bytesOf("-----BEGIN PKCS7-----\nzz\n-----END PKCS7-----\n")}) {
        std::uint32_t error = 0;
        EXPECT_FALSE(Store::openBytes(bytes, error));
        EXPECT_EQ(ERR_peek_error(), 0u);
    }
}

} // namespace
} // namespace kvx::certstore

namespace kvx::certstore {
namespace {

TEST(Store, NameTypesOpenSslRefusesKeepTheirEncoding) {
    const auto issued = CertificateBuilder{}
                            .subject({{{"CN", "visible", testsupport::StringType::Visible}}})
                            .issuer("CN=Issuer")
                            .build();
    std::uint32_t error = 0;
    // The same certificate is tried as raw DER and inside a serialized store; error is shared and
    // only printed on failure.
    for (const Bytes& bytes : {issued.der, StoreWriter{}.addCertificate(issued.der).bytes()}) {
        const auto store = Store::openBytes(bytes, error);
        ASSERT_TRUE(store) << std::hex << error;
        const auto& cert = store->certificates().at(0);
        // The encoding stays byte for byte what was built, and the subject still displays from its
        // value.
        EXPECT_EQ(Bytes(cert.encoded().begin(), cert.encoded().end()), issued.der);
        EXPECT_EQ(displayName(cert, NameKind::Subject, kUtf8), "visible");
    }
}

} // namespace
} // namespace kvx::certstore

namespace kvx::certstore {
namespace {

TEST(Store, KeepsEachEncodingByteForByteAndAdmitsOnlyCertificates) {
    const auto bytes =
        StoreWriter{}.addCertificate(certA().der).addCertificate(certB().der).bytes();
    std::uint32_t error = 0;
    const auto store = Store::openBytes(bytes, error);
    ASSERT_TRUE(store);
    // Index 0 is B, the certificate written last.
    const auto encoded = store->certificates().at(0).encoded();
    EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), certB().der);

    // fromEncoded refuses bytes that do not form a certificate, and it refuses empty bytes.
    EXPECT_FALSE(Certificate::fromEncoded({0x30, 0x03, 0x02, 0x01, 0x01}, {}));
    EXPECT_FALSE(Certificate::fromEncoded({}, {}));
}

} // namespace
} // namespace kvx::certstore
