// SPDX-License-Identifier: Apache-2.0
#include <algorithm>

#include "detail.h"
#include "kvx/certstore/store.h"

namespace kvx::certstore {
namespace {

std::optional<std::vector<std::string>> usageOids(const EXTENDED_KEY_USAGE* usage) {
    if (!usage)
        return std::nullopt;
    std::vector<std::string> oids;
    for (int i = 0; i < sk_ASN1_OBJECT_num(usage); ++i)
        oids.push_back(detail::oidText(sk_ASN1_OBJECT_value(usage, i)));
    return oids;
}

} // namespace

Certificate::Certificate(ossl::X509Ptr x509, std::vector<std::uint8_t> encoded,
                         std::map<std::uint32_t, std::vector<std::uint8_t>> properties)
    : m_x509(std::move(x509)), m_encoded(std::move(encoded)), m_properties(std::move(properties)) {}

const std::vector<std::uint8_t>* Certificate::property(std::uint32_t id) const {
    const auto it = m_properties.find(id);
    return it == m_properties.end() ? nullptr : &it->second;
}

long Certificate::version() const {
    return X509_get_version(m_x509.get());
}

std::vector<std::uint8_t> Certificate::serialNumberLittleEndian() const {
    // The content octets of the INTEGER as encoded, sign octet included, reversed.
    const ASN1_INTEGER* serial = X509_get0_serialNumber(m_x509.get());
    const int size = i2d_ASN1_INTEGER(serial, nullptr);
    if (size <= 2)
        return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(size));
    unsigned char* out = der.data();
    i2d_ASN1_INTEGER(serial, &out);
    std::size_t header = 2;
    if (der[1] & 0x80)
        header += der[1] & 0x7F;
    if (header >= der.size())
        return {};
    return std::vector<std::uint8_t>(der.rbegin(), der.rend() - static_cast<long>(header));
}

std::string Certificate::signatureAlgorithmOid() const {
    const X509_ALGOR* algorithm = X509_get0_tbs_sigalg(m_x509.get());
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    return object ? detail::oidText(object) : std::string();
}

UtcTime Certificate::notBefore() const {
    // The store only admits certificates whose bounds are valid times.
    return detail::utcTimeFromAsn1(X509_get0_notBefore(m_x509.get())).value_or(UtcTime{});
}

UtcTime Certificate::notAfter() const {
    return detail::utcTimeFromAsn1(X509_get0_notAfter(m_x509.get())).value_or(UtcTime{});
}

EnhancedKeyUsage Certificate::enhancedKeyUsage() const {
    std::optional<std::vector<std::string>> fromExtension;
    const int index = X509_get_ext_by_NID(m_x509.get(), NID_ext_key_usage, -1);
    if (index >= 0) {
        ossl::ExtendedKeyUsagePtr usage(
            static_cast<EXTENDED_KEY_USAGE*>(X509V3_EXT_d2i(X509_get_ext(m_x509.get(), index))));
        if (!usage)
            ossl::takeErrors();
        // An extension that does not decode allows no use.
        fromExtension = usageOids(usage.get()).value_or(std::vector<std::string>{});
    }

    std::optional<std::vector<std::string>> fromProperty;
    if (const auto* bytes = property(CERT_ENHKEY_USAGE_PROP_ID)) {
        const unsigned char* p = bytes->data();
        ossl::ExtendedKeyUsagePtr usage(
            d2i_EXTENDED_KEY_USAGE(nullptr, &p, static_cast<long>(bytes->size())));
        if (!usage)
            ossl::takeErrors();
        fromProperty = usageOids(usage.get()).value_or(std::vector<std::string>{});
    }

    EnhancedKeyUsage result;
    if (!fromExtension && !fromProperty) {
        result.notFound = true;
    } else if (fromExtension && fromProperty) {
        for (auto& oid : *fromExtension)
            if (std::find(fromProperty->begin(), fromProperty->end(), oid) != fromProperty->end())
                result.oids.push_back(std::move(oid));
    } else {
        result.oids = std::move(fromExtension ? *fromExtension : *fromProperty);
    }
    return result;
}

} // namespace kvx::certstore
