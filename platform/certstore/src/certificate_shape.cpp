// SPDX-License-Identifier: Apache-2.0
// Whether bytes are a certificate, decided by OpenSSL's own ASN.1 decoder with the templates of
// its certificate for every field but one: the subject public key stays an algorithm and a bit
// string. Decoding the key is most of what d2i_X509 costs, and no part of a store's check uses
// it; a key OpenSSL cannot decode does not make the certificate unreadable.
#include <memory>

#include <openssl/asn1t.h>
#include <openssl/x509.h>

#include "detail.h"

namespace kvx::certstore::detail {
namespace {

struct PublicKeyInfo {
    X509_ALGOR* algorithm;
    ASN1_BIT_STRING* key;
};

struct ToBeSigned {
    ASN1_INTEGER* version;
    ASN1_INTEGER* serialNumber;
    X509_ALGOR* signature;
    X509_NAME* issuer;
    X509_VAL* validity;
    X509_NAME* subject;
    PublicKeyInfo* publicKey;
    ASN1_BIT_STRING* issuerUniqueId;
    ASN1_BIT_STRING* subjectUniqueId;
    STACK_OF(X509_EXTENSION) * extensions;
};

struct SignedCertificate {
    ToBeSigned* toBeSigned;
    X509_ALGOR* signatureAlgorithm;
    ASN1_BIT_STRING* signature;
};

// The same fields, tags and options as OpenSSL's X509, X509_CINF and X509_PUBKEY templates.
// clang-format off
ASN1_SEQUENCE(PublicKeyInfo) = {
    ASN1_SIMPLE(PublicKeyInfo, algorithm, X509_ALGOR),
    ASN1_SIMPLE(PublicKeyInfo, key, ASN1_BIT_STRING),
} ASN1_SEQUENCE_END(PublicKeyInfo)

ASN1_SEQUENCE(ToBeSigned) = {
    ASN1_EXP_OPT(ToBeSigned, version, ASN1_INTEGER, 0),
    ASN1_SIMPLE(ToBeSigned, serialNumber, ASN1_INTEGER),
    ASN1_SIMPLE(ToBeSigned, signature, X509_ALGOR),
    ASN1_SIMPLE(ToBeSigned, issuer, X509_NAME),
    ASN1_SIMPLE(ToBeSigned, validity, X509_VAL),
    ASN1_SIMPLE(ToBeSigned, subject, X509_NAME),
    ASN1_SIMPLE(ToBeSigned, publicKey, PublicKeyInfo),
    ASN1_IMP_OPT(ToBeSigned, issuerUniqueId, ASN1_BIT_STRING, 1),
    ASN1_IMP_OPT(ToBeSigned, subjectUniqueId, ASN1_BIT_STRING, 2),
    ASN1_EXP_SEQUENCE_OF_OPT(ToBeSigned, extensions, X509_EXTENSION, 3),
} ASN1_SEQUENCE_END(ToBeSigned)

ASN1_SEQUENCE(SignedCertificate) = {
    ASN1_SIMPLE(SignedCertificate, toBeSigned, ToBeSigned),
    ASN1_SIMPLE(SignedCertificate, signatureAlgorithm, X509_ALGOR),
    ASN1_SIMPLE(SignedCertificate, signature, ASN1_BIT_STRING),
} ASN1_SEQUENCE_END(SignedCertificate)

void freeSignedCertificate(SignedCertificate* certificate) {
    ASN1_item_free(reinterpret_cast<ASN1_VALUE*>(certificate), ASN1_ITEM_rptr(SignedCertificate));
}
// clang-format on
using SignedCertificatePtr = std::unique_ptr<SignedCertificate, ossl::Free<freeSignedCertificate>>;

} // namespace

bool decodesAsCertificate(std::span<const std::uint8_t> der) {
    const unsigned char* p = der.data();
    const SignedCertificatePtr certificate(reinterpret_cast<SignedCertificate*>(ASN1_item_d2i(
        nullptr, &p, static_cast<long>(der.size()), ASN1_ITEM_rptr(SignedCertificate))));
    if (!certificate || p != der.data() + der.size())
        return false;
    const X509_VAL* validity = certificate->toBeSigned->validity;
    return utcTimeFromAsn1(validity->notBefore) && utcTimeFromAsn1(validity->notAfter);
}

} // namespace kvx::certstore::detail
