// SPDX-License-Identifier: Apache-2.0
#pragma once

// Owning pointers for the OpenSSL objects several sources use. A source that alone uses a type
// declares its pointer beside it, with ossl::Free.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kvx::ossl {

template <auto F> struct Free {
    void operator()(auto* p) const noexcept { F(p); }
};

using X509Ptr = std::unique_ptr<X509, Free<X509_free>>;
using X509NamePtr = std::unique_ptr<X509_NAME, Free<X509_NAME_free>>;
using BioPtr = std::unique_ptr<BIO, Free<BIO_free_all>>;
using Pkcs7Ptr = std::unique_ptr<PKCS7, Free<PKCS7_free>>;
using EvpPkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Free<EVP_PKEY_CTX_free>>;
using Asn1StringPtr = std::unique_ptr<ASN1_STRING, Free<ASN1_STRING_free>>;
using Asn1TimePtr = std::unique_ptr<ASN1_TIME, Free<ASN1_TIME_free>>;
using Asn1ObjectPtr = std::unique_ptr<ASN1_OBJECT, Free<ASN1_OBJECT_free>>;
using GeneralNamesPtr = std::unique_ptr<GENERAL_NAMES, Free<GENERAL_NAMES_free>>;
using ExtendedKeyUsagePtr = std::unique_ptr<EXTENDED_KEY_USAGE, Free<EXTENDED_KEY_USAGE_free>>;

/// The DER encoding of a certificate; empty when OpenSSL cannot encode it.
inline std::vector<std::uint8_t> encodeCertificate(const X509* x509) {
    const int size = i2d_X509(x509, nullptr);
    if (size <= 0)
        return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(size));
    unsigned char* out = der.data();
    i2d_X509(x509, &out);
    return der;
}

/// Reads and clears the calling thread's OpenSSL error queue; returns its first entry as text
/// ("" when the queue was empty). The one place the queue is read.
std::string takeErrors();

} // namespace kvx::ossl
