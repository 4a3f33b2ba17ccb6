// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/signature.h"

#include <climits>

#include <openssl/core_names.h>
#include <openssl/objects.h>
#include <openssl/param_build.h>
#include <openssl/x509.h>

namespace kvx::storetool {
namespace {

struct FreeAsn1Sequence {
    void operator()(STACK_OF(ASN1_TYPE) * sequence) const noexcept {
        sk_ASN1_TYPE_pop_free(sequence, ASN1_TYPE_free);
    }
};
using Asn1SequencePtr = std::unique_ptr<STACK_OF(ASN1_TYPE), FreeAsn1Sequence>;
using X509AlgorPtr = std::unique_ptr<X509_ALGOR, ossl::Free<X509_ALGOR_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, ossl::Free<BN_free>>;
using ParamBuildPtr = std::unique_ptr<OSSL_PARAM_BLD, ossl::Free<OSSL_PARAM_BLD_free>>;
using ParamsPtr = std::unique_ptr<OSSL_PARAM, ossl::Free<OSSL_PARAM_free>>;

// A DER SEQUENCE read as a sequence of open types, all of it and nothing more. An element that
// is itself constructed (a SEQUENCE, a tagged field) stays whole, header included, and its
// contents are not decoded.
Asn1SequencePtr sequenceOf(std::span<const std::uint8_t> der) {
    if (der.size() > static_cast<std::size_t>(LONG_MAX))
        return nullptr;
    const unsigned char* p = der.data();
    Asn1SequencePtr sequence(d2i_ASN1_SEQUENCE_ANY(nullptr, &p, static_cast<long>(der.size())));
    if (sequence && p != der.data() + der.size())
        sequence.reset();
    return sequence;
}

const ASN1_TYPE* element(const Asn1SequencePtr& sequence, int index, int type) {
    const ASN1_TYPE* value = sk_ASN1_TYPE_value(sequence.get(), index);
    return value != nullptr && ASN1_TYPE_get(value) == type ? value : nullptr;
}

std::span<const std::uint8_t> bytesOf(const ASN1_STRING* string) {
    return {ASN1_STRING_get0_data(string), static_cast<std::size_t>(ASN1_STRING_length(string))};
}

EvpPkeyPtr fromFields(const char* type, const OSSL_PARAM* params) {
    const ossl::EvpPkeyCtxPtr context(EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr));
    EVP_PKEY* key = nullptr;
    if (!context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY,
                          const_cast<OSSL_PARAM*>(params)) != 1)
        return nullptr;
    return EvpPkeyPtr(key);
}

// ECPoint on a named curve; OpenSSL checks that the point lies on it.
EvpPkeyPtr ecKey(const ASN1_OBJECT* curve, std::span<const std::uint8_t> point) {
    const char* group = OBJ_nid2sn(OBJ_obj2nid(curve));
    if (group == nullptr || point.empty())
        return nullptr;
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>(group), 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY,
                                          const_cast<std::uint8_t*>(point.data()), point.size()),
        OSSL_PARAM_construct_end()};
    return fromFields("EC", params);
}

// RSAPublicKey ::= SEQUENCE { modulus INTEGER, publicExponent INTEGER }
EvpPkeyPtr rsaKey(std::span<const std::uint8_t> der) {
    const Asn1SequencePtr fields = sequenceOf(der);
    const ASN1_TYPE* modulus = fields ? element(fields, 0, V_ASN1_INTEGER) : nullptr;
    const ASN1_TYPE* exponent = fields ? element(fields, 1, V_ASN1_INTEGER) : nullptr;
    if (modulus == nullptr || exponent == nullptr || sk_ASN1_TYPE_num(fields.get()) != 2)
        return nullptr;
    const BignumPtr n(ASN1_INTEGER_to_BN(modulus->value.integer, nullptr));
    const BignumPtr e(ASN1_INTEGER_to_BN(exponent->value.integer, nullptr));
    const ParamBuildPtr build(OSSL_PARAM_BLD_new());
    if (!n || !e || !build ||
        OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        return nullptr;
    const ParamsPtr params(OSSL_PARAM_BLD_to_param(build.get()));
    return params ? fromFields("RSA", params.get()) : nullptr;
}

// SubjectPublicKeyInfo ::= SEQUENCE { algorithm AlgorithmIdentifier, subjectPublicKey BIT STRING }
EvpPkeyPtr keyOf(std::span<const std::uint8_t> subjectPublicKeyInfo) {
    const Asn1SequencePtr parts = sequenceOf(subjectPublicKeyInfo);
    const ASN1_TYPE* algorithm = parts ? element(parts, 0, V_ASN1_SEQUENCE) : nullptr;
    const ASN1_TYPE* bits = parts ? element(parts, 1, V_ASN1_BIT_STRING) : nullptr;
    if (algorithm == nullptr || bits == nullptr)
        return nullptr;
    const auto algorithmBytes = bytesOf(algorithm->value.sequence);
    const unsigned char* p = algorithmBytes.data();
    const X509AlgorPtr identifier(
        d2i_X509_ALGOR(nullptr, &p, static_cast<long>(algorithmBytes.size())));
    if (!identifier)
        return nullptr;
    const ASN1_OBJECT* type = nullptr;
    int parameterType = 0;
    const void* parameter = nullptr;
    X509_ALGOR_get0(&type, &parameterType, &parameter, identifier.get());
    const auto key = bytesOf(bits->value.bit_string);
    switch (OBJ_obj2nid(type)) {
    case NID_X9_62_id_ecPublicKey:
        if (parameterType == V_ASN1_OBJECT)
            return ecKey(static_cast<const ASN1_OBJECT*>(parameter), key);
        break;
    case NID_rsaEncryption:
        return rsaKey(key);
    default:
        break;
    }
    // Any other kind of key (EC with explicit curve parameters too): OpenSSL's own decoder.
    p = subjectPublicKeyInfo.data();
    return EvpPkeyPtr(d2i_PUBKEY(nullptr, &p, static_cast<long>(subjectPublicKeyInfo.size())));
}

X509AlgorPtr algorithmOf(const ASN1_TYPE* sequence) {
    const auto bytes = bytesOf(sequence->value.sequence);
    const unsigned char* p = bytes.data();
    return X509AlgorPtr(d2i_X509_ALGOR(nullptr, &p, static_cast<long>(bytes.size())));
}

} // namespace

EvpPkeyPtr publicKeyOf(std::span<const std::uint8_t> certificate) {
    // The key is the sixth field of the to-be-signed part, the seventh after a version.
    const Asn1SequencePtr parts = sequenceOf(certificate);
    const ASN1_TYPE* toBeSigned = parts ? element(parts, 0, V_ASN1_SEQUENCE) : nullptr;
    const Asn1SequencePtr fields =
        toBeSigned ? sequenceOf(bytesOf(toBeSigned->value.sequence)) : nullptr;
    EvpPkeyPtr key;
    if (fields) {
        // An empty to-be-signed part has no first field to look at.
        const int first = element(fields, 0, V_ASN1_OTHER) != nullptr;
        if (const ASN1_TYPE* info = element(fields, first + 5, V_ASN1_SEQUENCE))
            key = keyOf(bytesOf(info->value.sequence));
    }
    ossl::takeErrors();
    return key;
}

bool keyVerifiesSignature(std::span<const std::uint8_t> certificate, EVP_PKEY* key,
                          std::string& reason) {
    // Certificate ::= SEQUENCE { tbsCertificate, signatureAlgorithm, signatureValue }. Read as a
    // sequence of open types, the to-be-signed part keeps its encoding byte for byte.
    const Asn1SequencePtr parts = sequenceOf(certificate);
    const ASN1_TYPE* toBeSigned = parts ? element(parts, 0, V_ASN1_SEQUENCE) : nullptr;
    const ASN1_TYPE* algorithm = parts ? element(parts, 1, V_ASN1_SEQUENCE) : nullptr;
    const ASN1_TYPE* signature = parts ? element(parts, 2, V_ASN1_BIT_STRING) : nullptr;
    if (toBeSigned == nullptr || algorithm == nullptr || signature == nullptr ||
        sk_ASN1_TYPE_num(parts.get()) != 3) {
        ossl::takeErrors();
        reason = "the signature cannot be read";
        return false;
    }
    const X509AlgorPtr algorithmIdentifier = algorithmOf(algorithm);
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

bool signatureAlgorithmsAgree(std::span<const std::uint8_t> certificate) {
    // The inner field is the second of the signed part, the third after a version.
    const Asn1SequencePtr parts = sequenceOf(certificate);
    const ASN1_TYPE* toBeSigned = parts ? element(parts, 0, V_ASN1_SEQUENCE) : nullptr;
    const ASN1_TYPE* outer = parts ? element(parts, 1, V_ASN1_SEQUENCE) : nullptr;
    const Asn1SequencePtr fields =
        toBeSigned ? sequenceOf(bytesOf(toBeSigned->value.sequence)) : nullptr;
    const ASN1_TYPE* inner = nullptr;
    if (fields && outer != nullptr)
        inner = element(fields, (element(fields, 0, V_ASN1_OTHER) != nullptr) + 1, V_ASN1_SEQUENCE);
    const X509AlgorPtr innerAlgorithm = inner != nullptr ? algorithmOf(inner) : nullptr;
    const X509AlgorPtr outerAlgorithm = inner != nullptr ? algorithmOf(outer) : nullptr;
    ossl::takeErrors();
    return !innerAlgorithm || !outerAlgorithm ||
           X509_ALGOR_cmp(innerAlgorithm.get(), outerAlgorithm.get()) == 0;
}

} // namespace kvx::storetool
