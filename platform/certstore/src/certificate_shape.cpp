// SPDX-License-Identifier: Apache-2.0
// Whether bytes are a certificate, decided by OpenSSL's own ASN.1 decoder with the templates of
// its certificate for every field but one: the subject public key stays an algorithm and a bit
// string. Decoding the key is most of what d2i_X509 costs, and no part of a store's check uses
// it; a key OpenSSL cannot decode does not make the certificate unreadable. The names are read
// as OpenSSL's name decoder reads them, less the canonical copy it makes of each for comparing
// names: that copy costs as much as the rest of the certificate, and only its failures matter.
#include <memory>

#include <openssl/asn1t.h>
#include <openssl/x509.h>

#include "detail.h"

namespace kvx::certstore::detail {
namespace {

// A name as its attributes: SEQUENCE OF SET OF (type, value).
using Name = OPENSSL_STACK;

struct PublicKeyInfo {
    X509_ALGOR* algorithm;
    ASN1_BIT_STRING* key;
};

struct ToBeSigned {
    ASN1_INTEGER* version;
    ASN1_INTEGER* serialNumber;
    X509_ALGOR* signature;
    Name* issuer;
    X509_VAL* validity;
    Name* subject;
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

// The same fields, tags and options as OpenSSL's X509, X509_CINF and X509_PUBKEY templates, and
// the form its name decoder reads before it builds the name.
// clang-format off
ASN1_ITEM_TEMPLATE(RelativeName) =
    ASN1_EX_TEMPLATE_TYPE(ASN1_TFLG_SET_OF, 0, RelativeName, X509_NAME_ENTRY)
ASN1_ITEM_TEMPLATE_END(RelativeName)

ASN1_ITEM_TEMPLATE(Name) =
    ASN1_EX_TEMPLATE_TYPE(ASN1_TFLG_SEQUENCE_OF, 0, Name, RelativeName)
ASN1_ITEM_TEMPLATE_END(Name)

ASN1_SEQUENCE(PublicKeyInfo) = {
    ASN1_SIMPLE(PublicKeyInfo, algorithm, X509_ALGOR),
    ASN1_SIMPLE(PublicKeyInfo, key, ASN1_BIT_STRING),
} ASN1_SEQUENCE_END(PublicKeyInfo)

ASN1_SEQUENCE(ToBeSigned) = {
    ASN1_EXP_OPT(ToBeSigned, version, ASN1_INTEGER, 0),
    ASN1_SIMPLE(ToBeSigned, serialNumber, ASN1_INTEGER),
    ASN1_SIMPLE(ToBeSigned, signature, X509_ALGOR),
    ASN1_SIMPLE(ToBeSigned, issuer, Name),
    ASN1_SIMPLE(ToBeSigned, validity, X509_VAL),
    ASN1_SIMPLE(ToBeSigned, subject, Name),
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

// OpenSSL reads no name of more than a mebibyte.
constexpr std::uint32_t kLongestName = 1024 * 1024;

// Whether OpenSSL's canonical copy of the name can be made: every value of a type it converts
// to UTF-8 for that copy must convert. The other values are copied as they are.
bool convertsForComparing(const Name* name) {
    for (int i = 0; i < OPENSSL_sk_num(name); ++i) {
        const auto* rdn = static_cast<const OPENSSL_STACK*>(OPENSSL_sk_value(name, i));
        for (int j = 0; j < OPENSSL_sk_num(rdn); ++j) {
            const auto* entry = static_cast<const X509_NAME_ENTRY*>(OPENSSL_sk_value(rdn, j));
            const ASN1_STRING* value = X509_NAME_ENTRY_get_data(entry);
            const int type = ASN1_STRING_type(value);
            if (type != V_ASN1_UTF8STRING && type != V_ASN1_BMPSTRING &&
                type != V_ASN1_UNIVERSALSTRING)
                continue; // single-byte strings always convert
            unsigned char* utf8 = nullptr;
            const int length = ASN1_STRING_to_UTF8(&utf8, value);
            OPENSSL_free(utf8);
            if (length < 0)
                return false;
        }
    }
    return true;
}

} // namespace

bool decodesAsCertificate(std::span<const std::uint8_t> der) {
    const unsigned char* p = der.data();
    const SignedCertificatePtr certificate(reinterpret_cast<SignedCertificate*>(ASN1_item_d2i(
        nullptr, &p, static_cast<long>(der.size()), ASN1_ITEM_rptr(SignedCertificate))));
    if (!certificate || p != der.data() + der.size())
        return false;
    const ToBeSigned& toBeSigned = *certificate->toBeSigned;
    if (!convertsForComparing(toBeSigned.issuer) || !convertsForComparing(toBeSigned.subject))
        return false;
    if (const auto layout = certificateLayout(der);
        layout && (layout->issuer.length > kLongestName || layout->subject.length > kLongestName))
        return false;
    return utcTimeFromAsn1(toBeSigned.validity->notBefore) &&
           utcTimeFromAsn1(toBeSigned.validity->notAfter);
}

} // namespace kvx::certstore::detail
