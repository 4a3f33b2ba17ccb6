// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/signature.h"

#include <memory>

#include <openssl/x509.h>

#include "kvx/certstore/openssl_ptr.h"

namespace kvx::storetool {
namespace {

struct FreeAsn1Sequence {
    void operator()(STACK_OF(ASN1_TYPE) * sequence) const noexcept {
        sk_ASN1_TYPE_pop_free(sequence, ASN1_TYPE_free);
    }
};
using Asn1SequencePtr = std::unique_ptr<STACK_OF(ASN1_TYPE), FreeAsn1Sequence>;
using X509AlgorPtr = std::unique_ptr<X509_ALGOR, ossl::Free<X509_ALGOR_free>>;

} // namespace

bool keyVerifiesSignature(std::span<const std::uint8_t> certificate, EVP_PKEY* key,
                          std::string& reason) {
    // Certificate ::= SEQUENCE { tbsCertificate, signatureAlgorithm, signatureValue }. Read as a
    // sequence of open types, the to-be-signed part keeps its encoding byte for byte and its
    // public key is not decoded, which would cost more than the check itself.
    const unsigned char* p = certificate.data();
    const Asn1SequencePtr parts(
        d2i_ASN1_SEQUENCE_ANY(nullptr, &p, static_cast<long>(certificate.size())));
    const ASN1_TYPE* toBeSigned = parts ? sk_ASN1_TYPE_value(parts.get(), 0) : nullptr;
    const ASN1_TYPE* algorithm = parts ? sk_ASN1_TYPE_value(parts.get(), 1) : nullptr;
    const ASN1_TYPE* signature = parts ? sk_ASN1_TYPE_value(parts.get(), 2) : nullptr;
    if (sk_ASN1_TYPE_num(parts.get()) != 3 || ASN1_TYPE_get(toBeSigned) != V_ASN1_SEQUENCE ||
        ASN1_TYPE_get(algorithm) != V_ASN1_SEQUENCE ||
        ASN1_TYPE_get(signature) != V_ASN1_BIT_STRING) {
        ossl::takeErrors();
        reason = "the signature cannot be read";
        return false;
    }
    // An open type of type SEQUENCE holds the element whole, header included.
    const ASN1_STRING* algorithmElement = algorithm->value.sequence;
    const unsigned char* a = ASN1_STRING_get0_data(algorithmElement);
    const X509AlgorPtr algorithmIdentifier(
        d2i_X509_ALGOR(nullptr, &a, ASN1_STRING_length(algorithmElement)));
    if (!algorithmIdentifier) {
        reason = "the signature algorithm cannot be read: " + ossl::takeErrors();
        return false;
    }
    // 1 verified, 0 a signature this key did not make, -1 no check possible (another type of
    // key, an algorithm OpenSSL does not know).
    const int verified = ASN1_item_verify(ASN1_ITEM_rptr(ASN1_ANY), algorithmIdentifier.get(),
                                          signature->value.bit_string, toBeSigned, key);
    const std::string error = ossl::takeErrors();
    if (verified == 1)
        return true;
    // OpenSSL's text ends in the reason itself: "error:068000C8:asn1 encoding
    // routines::wrong public key type".
    const auto why = error.rfind("::");
    reason = verified == 0 || error.empty()
                 ? "its key does not verify the signature"
                 : "its key cannot check the signature (" +
                       (why == std::string::npos ? error : error.substr(why + 2)) + ")";
    return false;
}

} // namespace kvx::storetool
