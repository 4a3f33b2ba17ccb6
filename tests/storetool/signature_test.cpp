// SPDX-License-Identifier: Apache-2.0
// Reading a certificate's public key and checking signatures with it, for each kind of key.
#include <functional>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "kvx/storetool/signature.h"
#include "kvx/testsupport/cert_factory.h"

namespace kvx::storetool {
namespace {

using testsupport::Key;

Key keyOf(EVP_PKEY* key) {
    if (key == nullptr)
        throw std::runtime_error("key generation failed");
    return Key(key, EVP_PKEY_free);
}

// A self-signed certificate of `key`; the factory signs with SHA-256, which Ed25519 takes none
// of, so this one is made here.
std::vector<std::uint8_t> selfSigned(const Key& key) {
    const ossl::X509Ptr x509(X509_new());
    const auto name = testsupport::makeName(testsupport::parseName("CN=Key Test"));
    X509_set_version(x509.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 7);
    X509_set_subject_name(x509.get(), name.get());
    X509_set_issuer_name(x509.get(), name.get());
    X509_gmtime_adj(X509_getm_notBefore(x509.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(x509.get()), 86400);
    X509_set_pubkey(x509.get(), key.get());
    const bool digestless = EVP_PKEY_is_a(key.get(), "ED25519") == 1;
    if (X509_sign(x509.get(), key.get(), digestless ? nullptr : EVP_sha256()) <= 0)
        throw std::runtime_error("X509_sign failed");
    return ossl::encodeCertificate(x509.get());
}

struct KeyCase {
    const char* name;
    std::function<Key()> generate;
    friend std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }
};

class KeyKinds : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyKinds, TheCertificatesOwnKeyVerifiesAndAnotherDoesNot) {
    const Key key = GetParam().generate();
    const auto der = selfSigned(key);
    const EvpPkeyPtr read = publicKeyOf(der);
    ASSERT_TRUE(read);
    EXPECT_EQ(EVP_PKEY_eq(read.get(), key.get()), 1);
    std::string reason;
    EXPECT_TRUE(keyVerifiesSignature(der, read.get(), reason)) << reason;

    const EvpPkeyPtr other = publicKeyOf(selfSigned(GetParam().generate()));
    EXPECT_FALSE(keyVerifiesSignature(der, other.get(), reason));
    EXPECT_EQ(reason, "its key does not verify the signature");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyKinds,
    ::testing::Values(
        KeyCase{"EcP256", [] { return keyOf(EVP_EC_gen("P-256")); }},
        KeyCase{"EcP384", [] { return keyOf(EVP_EC_gen("P-384")); }},
        KeyCase{"Rsa2048", [] { return keyOf(EVP_RSA_gen(2048)); }},
        // Read by OpenSSL's own decoder.
        KeyCase{"Ed25519", [] { return keyOf(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Signature, AKeyOfAnotherKindOrNoCertificateIsSaidSo) {
    const auto ec = selfSigned(keyOf(EVP_EC_gen("P-256")));
    const EvpPkeyPtr rsa = publicKeyOf(selfSigned(keyOf(EVP_RSA_gen(2048))));
    std::string reason;
    EXPECT_FALSE(keyVerifiesSignature(ec, rsa.get(), reason));
    EXPECT_EQ(reason, "its key cannot check the signature (wrong public key type)");

    const std::vector<std::uint8_t> cut(ec.begin(), ec.end() - 1);
    EXPECT_FALSE(keyVerifiesSignature(cut, rsa.get(), reason));
    EXPECT_EQ(reason, "the signature cannot be read");
    EXPECT_FALSE(publicKeyOf(cut));
    EXPECT_FALSE(publicKeyOf({}));
    EXPECT_FALSE(publicKeyOf(std::vector<std::uint8_t>{0x30, 0x02, 0x30, 0x00})); // nothing signed
}

} // namespace
} // namespace kvx::storetool
