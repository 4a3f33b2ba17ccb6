// SPDX-License-Identifier: Apache-2.0
#pragma once

// Holds the store reader's own decoding of a certificate against OpenSSL's full decoder
// (d2i_X509): both must take the same bytes as a certificate, and wherever OpenSSL takes them,
// every field the checker shows must be what OpenSSL reads there. Aborts on a difference.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include <openssl/x509.h>

#include "detail.h" // the store reader's private decoding, compared here
#include "kvx/certstore/store.h"

namespace kvx::fuzz {

[[noreturn]] inline void decodingsDiffer(const char* what) {
    std::fprintf(stderr, "the store's decoding and d2i_X509 differ: %s\n", what);
    std::abort();
}

template <typename T, typename Encode>
std::vector<std::uint8_t> encodingOf(const T* value, Encode encode) {
    const int size = encode(value, nullptr);
    if (size <= 0)
        return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(size));
    unsigned char* out = der.data();
    encode(value, &out);
    return der;
}

/// d2i_X509 over exactly these bytes, with times the store takes; nullptr otherwise.
inline ossl::X509Ptr fullyDecoded(std::span<const std::uint8_t> der) {
    const unsigned char* p = der.data();
    ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    if (!x509 || p != der.data() + der.size() ||
        !certstore::detail::utcTimeFromAsn1(X509_get0_notBefore(x509.get())) ||
        !certstore::detail::utcTimeFromAsn1(X509_get0_notAfter(x509.get())))
        x509.reset();
    return x509;
}

/// The first extension of this type as d2i_X509 sees it, or nullopt.
inline std::optional<std::vector<std::uint8_t>> extensionOf(const X509* x509, int nid) {
    const int index = X509_get_ext_by_NID(x509, nid, -1);
    if (index < 0)
        return std::nullopt;
    const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(X509_get_ext(x509, index));
    const unsigned char* data = ASN1_STRING_get0_data(value);
    return std::vector<std::uint8_t>(data, data + ASN1_STRING_length(value));
}

inline void compareWithFullDecoding(std::span<const std::uint8_t> der) {
    using certstore::NameKind;
    const ossl::X509Ptr x509 = fullyDecoded(der);
    const bool decodes = certstore::detail::decodesAsCertificate(der);
    ossl::takeErrors();
    if (decodes != (x509 != nullptr))
        decodingsDiffer(decodes ? "only the walk takes the certificate"
                                : "only d2i_X509 takes the certificate");
    if (!x509)
        return;
    const auto cert =
        certstore::Certificate::fromEncoded(std::vector<std::uint8_t>(der.begin(), der.end()), {});
    if (!cert)
        return; // the store refuses it for its layout, whichever decoder admits it
    for (const auto kind : {NameKind::Subject, NameKind::Issuer}) {
        const auto name = cert->name(kind);
        const X509_NAME* full = kind == NameKind::Subject ? X509_get_subject_name(x509.get())
                                                          : X509_get_issuer_name(x509.get());
        if (!name || encodingOf(name.get(), i2d_X509_NAME) != encodingOf(full, i2d_X509_NAME))
            decodingsDiffer("a name");
    }
    // The serial's content octets, most significant first, as the encoding holds them.
    auto serial = encodingOf(X509_get0_serialNumber(x509.get()), i2d_ASN1_INTEGER);
    const unsigned char* p = serial.data();
    long length = 0;
    int tag = 0, objectClass = 0;
    ASN1_get_object(&p, &length, &tag, &objectClass, static_cast<long>(serial.size()));
    const auto stored = cert->serialNumberLittleEndian();
    const unsigned char* end = serial.data() + serial.size();
    const std::vector<std::uint8_t> content(p, end);
    if (!std::equal(stored.rbegin(), stored.rend(), content.begin(), content.end()))
        decodingsDiffer("the serial number");
    if (X509_get_version(x509.get()) >= 0 && X509_get_version(x509.get()) != cert->version())
        decodingsDiffer("the version");
    if (certstore::detail::utcTimeFromAsn1(X509_get0_notBefore(x509.get()))->fileTime !=
            cert->notBefore().fileTime ||
        certstore::detail::utcTimeFromAsn1(X509_get0_notAfter(x509.get()))->fileTime !=
            cert->notAfter().fileTime)
        decodingsDiffer("the validity");
    const X509_ALGOR* algorithm = X509_get0_tbs_sigalg(x509.get());
    const ASN1_OBJECT* oid = nullptr;
    X509_ALGOR_get0(&oid, nullptr, nullptr, algorithm);
    if (certstore::detail::oidText(oid) != cert->signatureAlgorithmOid())
        decodingsDiffer("the signature algorithm");
    // An extension value the store finds must be that of OpenSSL's first of its type. (OpenSSL
    // also takes an extension list tagged as a primitive and a value as a constructed OCTET
    // STRING; the store finds no extensions in the one and an empty value in the other.)
    for (const int nid : {NID_ext_key_usage, NID_subject_alt_name, NID_issuer_alt_name}) {
        const auto value = cert->extensionValue(nid);
        const auto full = extensionOf(x509.get(), nid);
        if (value && !value->empty() &&
            (!full || !std::equal(value->begin(), value->end(), full->begin(), full->end())))
            decodingsDiffer("an extension");
    }
}

} // namespace kvx::fuzz
