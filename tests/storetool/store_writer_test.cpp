// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <openssl/pem.h>

#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"
#include "kvx/storetool/cert_files.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/certificate_files.h"
#include "kvx/testsupport/temp_dir.h"

namespace kvx::storetool {
namespace {

using certstore::keyProviderInfo;
using certstore::NameKind;
using certstore::StoreWriter;
using certstore::utf16leZ;
using testsupport::CertificateBuilder;
using testsupport::certificatePem;
using testsupport::pkcs7Der;
using testsupport::pkcs7Pem;

const text::CodeSet kUtf8("UTF-8");

Bytes element(std::uint32_t id, std::uint32_t type, Bytes data) {
    Bytes out;
    for (std::uint32_t word : {id, type, static_cast<std::uint32_t>(data.size())})
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(word >> shift));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(StoreWriter, WritesHeaderElementsAndEndMarker) {
    const Bytes fakeCert{0x30, 0x00};
    const auto bytes = StoreWriter{}.addCertificate(fakeCert, true, "A").bytes();

    Bytes expected{0, 0, 0, 0, 'C', 'E', 'R', 'T'};
    for (const auto& e : {element(2, 1, keyProviderInfo("kvx-key")), element(11, 1, {'A', 0, 0, 0}),
                          element(32, 1, fakeCert), element(0, 0, {})})
        expected.insert(expected.end(), e.begin(), e.end());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(StoreWriter{}.bytes(false), (Bytes{0, 0, 0, 0, 'C', 'E', 'R', 'T'}));
}

TEST(StoreWriter, FriendlyNameIsUtf16LeWithSurrogatesAndZero) {
    EXPECT_EQ(utf16leZ("\xC3\xA9\xF0\x9F\x98\x80"),
              (Bytes{0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
}

TEST(StoreWriter, RoundTripsThroughStoreOpen) {
    const auto root = CertificateBuilder{}.subject("CN=Root CA").build();
    const auto leaf = CertificateBuilder{}.subject("CN=Leaf").signedBy(root).build();
    testsupport::TempDir dir;
    const auto path = dir.write(
        "key.sto",
        StoreWriter{}.addCertificate(root.der).addCertificate(leaf.der, true, "My key").bytes());

    std::uint32_t error = 0;
    const auto store = certstore::Store::open(path, error);
    ASSERT_TRUE(store) << std::hex << error;
    const auto& certs = store->certificates();
    ASSERT_EQ(certs.size(), 2u);
    // The last certificate written enumerates first.
    EXPECT_EQ(Bytes(certs[0].encoded().begin(), certs[0].encoded().end()), leaf.der);
    EXPECT_EQ(Bytes(certs[1].encoded().begin(), certs[1].encoded().end()), root.der);
    EXPECT_TRUE(certs[0].hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID));
    EXPECT_FALSE(certs[1].hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID));
    EXPECT_EQ(certstore::friendlyDisplayName(certs[0], NameKind::Subject, kUtf8), "My key");
    EXPECT_EQ(certstore::friendlyDisplayName(certs[1], NameKind::Subject, kUtf8), "Root CA");
}

TEST(CertificateFiles, PemAndPkcs7AndDerRoundTrip) {
    const auto a = CertificateBuilder{}.subject("CN=A").build();
    const auto b = CertificateBuilder{}.subject("CN=B").build();
    std::string error;

    const std::string pem = certificatePem(a.der) + certificatePem(b.der);
    const auto fromPem = readCertificates(
        std::span(reinterpret_cast<const std::uint8_t*>(pem.data()), pem.size()), error);
    EXPECT_EQ(fromPem, (std::vector<Bytes>{a.der, b.der})) << error;

    EXPECT_EQ(readCertificates(a.der, error), std::vector<Bytes>{a.der});

    for (const Bytes& pkcs7 : {pkcs7Der({a.der, b.der}), [&] {
                                   const auto text = pkcs7Pem({a.der, b.der});
                                   return Bytes(text.begin(), text.end());
                               }()}) {
        std::uint32_t code = 0;
        const auto store = certstore::Store::openBytes(pkcs7, code);
        ASSERT_TRUE(store) << std::hex << code;
        ASSERT_EQ(store->certificates().size(), 2u);
        EXPECT_EQ(certstore::displayName(store->certificates()[0], NameKind::Subject, kUtf8), "B");
    }
}

std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(CertificateFiles, ReadsEveryFormInFileOrderEachCertificateOnce) {
    const auto a = CertificateBuilder{}.subject("CN=A").build();
    const auto b = CertificateBuilder{}.subject("CN=B").build();
    const std::string key = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    // A certificate with trust settings after it, as OpenSSL's trusted form writes it.
    const auto parsed = a.parse();
    X509_alias_set1(parsed.get(), reinterpret_cast<const unsigned char*>("alias"), 5);
    const ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    ASSERT_EQ(PEM_write_bio_X509_AUX(bio.get(), parsed.get()), 1);
    char* data = nullptr;
    const std::string trusted(data, static_cast<std::size_t>(BIO_get_mem_data(bio.get(), &data)));
    ASSERT_NE(trusted.find("TRUSTED CERTIFICATE"), std::string::npos);

    const std::vector<std::pair<std::string, Bytes>> forms{
        {"der", a.der},
        {"pkcs7 der", pkcs7Der({a.der, b.der})},
        {"pem bundle", bytesOf(certificatePem(a.der) + certificatePem(b.der))},
        {"pem key then certificate", bytesOf(key + certificatePem(a.der))},
        {"pem pkcs7", bytesOf(pkcs7Pem({a.der, b.der}))},
        {"pem trusted", bytesOf(trusted)},
        {"pem twice", bytesOf(certificatePem(a.der) + certificatePem(a.der))},
        {"pem certificate and pkcs7", bytesOf(certificatePem(a.der) + pkcs7Pem({b.der}))}};
    for (const auto& [form, bytes] : forms) {
        std::string error;
        const auto expected =
            form.find("bundle") != std::string::npos || form.find("pkcs7") != std::string::npos
                ? std::vector<Bytes>{a.der, b.der}
                : std::vector<Bytes>{a.der};
        EXPECT_EQ(readCertificates(bytes, error), expected) << form << ": " << error;
    }
}

TEST(CertificateFiles, RejectsWhatIsNoCertificate) {
    const std::string badPem =
        "-----BEGIN CERTIFICATE-----\nnot base64!\n-----END CERTIFICATE-----\n";
    const std::string noBlock = "-----BEGIN NOTHING\n";
    const std::string keyOnly = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    for (const std::string& text : {std::string("garbage"), badPem, noBlock, std::string(), keyOnly,
                                    asText(pkcs7Der({})), pkcs7Pem({})}) {
        std::string error;
        const auto certs = readCertificates(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
        EXPECT_TRUE(certs.empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
} // namespace kvx::storetool
