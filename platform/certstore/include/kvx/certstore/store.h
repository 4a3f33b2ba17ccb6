// SPDX-License-Identifier: Apache-2.0
#pragma once

// A read-only certificate store opened from a file: a serialized store, a PKCS#7 signed-data
// message, or a single certificate (DER or PEM). Nothing is verified; OpenSSL only parses.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kvx/certstore/openssl_ptr.h"
#include "kvx/text/code_set.h"

namespace kvx::certstore {

// Certificate property ids.
inline constexpr std::uint32_t CERT_KEY_PROV_INFO_PROP_ID = 2;
inline constexpr std::uint32_t CERT_SHA1_HASH_PROP_ID = 3;
inline constexpr std::uint32_t CERT_ENHKEY_USAGE_PROP_ID = 9;
inline constexpr std::uint32_t CERT_FRIENDLY_NAME_PROP_ID = 11;
// Element ids of a serialized store.
inline constexpr std::uint32_t CERT_CERT_PROP_ID = 32;
inline constexpr std::uint32_t CERT_CRL_PROP_ID = 33;
inline constexpr std::uint32_t CERT_CTL_PROP_ID = 34;

// Error codes of Store::open, in the platform's style. Documented in README "Platform notes".
//   CRYPT_E_BAD_ENCODE   the bytes are no store in any known form: not a serialized store (no
//                        full 8-byte header), no PKCS#7 signed-data message, no certificate
//                        (DER or PEM); also an empty file or a header cut short.
//   CRYPT_E_FILE_ERROR   the file cannot be opened or read, or is not a regular file.
//   CRYPT_E_ASN1_BADTAG  a serialized store's certificate element, or a certificate inside a
//                        PKCS#7 message, does not parse as a certificate (bytes left over
//                        after it, or validity bounds that are not times, count as not parsing).
//                        The public key's contents are not decoded.
//   CRYPT_E_ASN1_EOD     a serialized store cut short: an element header cut, an element
//                        length past the end of the file, or properties at the end of the file
//                        without their certificate element.
//   E_OUTOFMEMORY        memory ran out while reading.
// CRYPT_E_NOT_FOUND is not an open error: it names the absent enhanced key usage.
inline constexpr std::uint32_t CRYPT_E_BAD_ENCODE = 0x80092002;
inline constexpr std::uint32_t CRYPT_E_FILE_ERROR = 0x80092003;
inline constexpr std::uint32_t CRYPT_E_NOT_FOUND = 0x80092004;
inline constexpr std::uint32_t CRYPT_E_ASN1_BADTAG = 0x8009310B;
inline constexpr std::uint32_t CRYPT_E_ASN1_EOD = 0x80093102;
inline constexpr std::uint32_t E_OUTOFMEMORY = 0x8007000E;

/// A moment in UTC, both as the platform's calendar fields and as its 64-bit file time
/// (100-nanosecond intervals since 1601-01-01).
struct UtcTime {
    int year = 0, month = 0, dayOfWeek = 0, day = 0;
    int hour = 0, minute = 0, second = 0, milliseconds = 0;
    std::uint64_t fileTime = 0;
    std::uint32_t lowDateTime() const { return static_cast<std::uint32_t>(fileTime); }
    std::uint32_t highDateTime() const { return static_cast<std::uint32_t>(fileTime >> 32); }
};

/// The enhanced key usage of a certificate, from its extension and its property together.
struct EnhancedKeyUsage {
    /// True when neither the extension nor the property is present: valid for all uses.
    bool notFound = false;
    /// The usage identifiers in dotted form. Empty with notFound false means no valid use.
    std::vector<std::string> oids;
};

enum class NameKind { Subject, Issuer };

/// One certificate of a store with the properties the store file gave it. Only the encoding,
/// its properties and where its fields lie are kept, as views of the bytes the store was read
/// from where it can; OpenSSL objects are made when a field is asked for, so large stores need
/// little more memory than their files.
class Certificate {
public:
    using Properties = std::map<std::uint32_t, std::vector<std::uint8_t>>;

    /// From an encoding alone, with properties of the ids a store keeps (key provider info,
    /// SHA-1 hash, enhanced key usage, friendly name; others are dropped). Returns nullopt when
    /// it is not a certificate.
    static std::optional<Certificate> fromEncoded(std::vector<std::uint8_t> encoded,
                                                  Properties properties);
    /// From an encoding that lies within the bytes `storage` keeps (a store file's bytes, read or
    /// mapped, shared by all of its certificates and kept as long as any of them), with the
    /// property elements of a serialized store that preceded it (`propertyElements`, framed as
    /// the store frames them and lying within the same bytes; of several elements of one id the
    /// last counts). Returns nullopt when it is not a certificate.
    static std::optional<Certificate>
    fromStorage(std::shared_ptr<const void> storage, std::span<const std::uint8_t> encoded,
                std::span<const std::uint8_t> propertyElements = {});

    std::span<const std::uint8_t> encoded() const { return {m_encoded, m_encodedSize}; }

    bool hasProperty(std::uint32_t id) const { return property(id).has_value(); }
    /// Takes each property of another copy of this certificate that this one does not carry
    /// yet; a property both carry keeps this copy's value.
    void addMissingProperties(const Certificate& copy);
    /// The property's bytes, or nullopt when the certificate does not have it.
    std::optional<std::span<const std::uint8_t>> property(std::uint32_t id) const;
    /// The SHA-1 thumbprint: the hash property when the store gave one, else the hash of the
    /// encoding. Made when asked for, as most certificates of a large store are never shown.
    std::vector<std::uint8_t> thumbprint() const;

    /// The version field as stored: 0 for version 1, 2 for version 3.
    long version() const;
    /// Serial number bytes as the platform keeps them: least significant byte first.
    std::vector<std::uint8_t> serialNumberLittleEndian() const;
    /// Signature algorithm object identifier in dotted form.
    std::string signatureAlgorithmOid() const;
    UtcTime notBefore() const;
    UtcTime notAfter() const;
    EnhancedKeyUsage enhancedKeyUsage() const;

    /// The subject or issuer name, parsed anew (nullptr when it does not parse).
    ossl::X509NamePtr name(NameKind kind) const;
    /// The value (the content of the OCTET STRING) of the first extension of this type, or
    /// nullopt when the certificate has none.
    std::optional<std::span<const std::uint8_t>> extensionValue(int nid) const;

    /// Where the fields lie in the encoding: each field's whole element.
    struct Range {
        std::uint32_t offset = 0, length = 0;
    };
    struct Layout {
        std::uint32_t version = 0;
        Range serial, signatureAlgorithm, issuer, notBefore, notAfter, subject;
        Range extensions; // the extension sequence; empty when there is none
    };

private:
    // Where each field's element starts; a field's length is read again from its header when
    // it is asked for. A store holds a million of these, so every byte counts.
    struct FieldOffsets {
        std::uint32_t version = 0;
        std::uint32_t serial = 0, signatureAlgorithm = 0, issuer = 0, notBefore = 0, subject = 0;
        std::uint32_t extensions = 0; // 0 when there are none (the certificate itself starts there)
    };
    Certificate(std::shared_ptr<const void> storage, std::span<const std::uint8_t> encoded,
                const Layout& layout, std::span<const std::uint8_t> propertyElements);
    /// The element that starts at `offset`, whole or its content only.
    std::span<const std::uint8_t> element(std::uint32_t offset, bool contentOnly = false) const;

    std::shared_ptr<const void> m_storage; // keeps the bytes the views below lie in
    const std::uint8_t* m_encoded = nullptr;
    // The certificate's property elements, framed as in a serialized store; elements of ids
    // that are not kept may lie among them.
    const std::uint8_t* m_propertyElements = nullptr;
    std::size_t m_propertyElementsSize = 0;
    std::uint32_t m_encodedSize = 0;
    FieldOffsets m_fields;
};

/// The text of one attribute value of a name in `codeSet`: the 8-bit string types byte for
/// byte, UTF8String, BMPString and UniversalString converted (what the code set cannot hold,
/// or a code unit left over, becomes '?'), anything else '#' and the hexadecimal of its
/// encoding.
std::string attributeValueText(const ASN1_STRING* value, const text::CodeSet& codeSet);
/// Simple display name (first commonName, organizationalUnitName, organizationName,
/// emailAddress; then the first rfc822Name of the alternative name; then the first attribute).
std::string displayName(const Certificate& cert, NameKind kind, const text::CodeSet& codeSet);
/// Simple name string: values only, RDNs joined by ", ", multi-valued RDNs by " + ", quoted
/// where needed.
std::string nameString(const Certificate& cert, NameKind kind, const text::CodeSet& codeSet);
/// Both renderings of one name, from a single decoding of it.
struct NameRenderings {
    std::string display; // as displayName
    std::string string;  // as nameString
};
NameRenderings renderName(const Certificate& cert, NameKind kind, const text::CodeSet& codeSet);
/// Friendly display name: for the subject, the friendly name property when present, else the
/// display name; for the issuer, the issuer's display name.
std::string friendlyDisplayName(const Certificate& cert, NameKind kind,
                                const text::CodeSet& codeSet);

/// The current time in UTC as UtcTime.
UtcTime utcNow();
/// Converts seconds since 1970 (UTC) to UtcTime.
UtcTime utcTimeFromUnix(std::int64_t secondsSince1970);

class Store {
public:
    /// Opens a store file read-only. On failure returns nullopt and sets error to one of the
    /// codes above. The file is mapped, not copied (see openDescriptor).
    static std::optional<Store> open(const std::string& path, std::uint32_t& error);
    /// Reads a store from a file the caller has opened (it stays open); only a regular file is
    /// read. The file is mapped read-only and its certificates keep the mapping: a large store
    /// costs address space rather than memory. Where the file system cannot map files it is read
    /// into memory instead. E_OUTOFMEMORY when not even the address space is to be had; other
    /// errors as for open.
    static std::optional<Store> openDescriptor(int fd, std::uint32_t& error);
    /// Opens a store from bytes already in memory (the file's content), copied.
    static std::optional<Store> openBytes(std::span<const std::uint8_t> bytes,
                                          std::uint32_t& error);
    /// As openBytes, without the copy: the certificates keep `bytes`.
    static std::optional<Store> openShared(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                           std::uint32_t& error);

    /// Certificates in enumeration order: the reverse of their order in the file, each
    /// encoding once, with the properties of all of its copies.
    const std::vector<Certificate>& certificates() const { return m_certificates; }

private:
    /// Reads a store from a file's bytes, which `owner` keeps; the certificates of a serialized
    /// store keep it too.
    static std::optional<Store> read(std::shared_ptr<const void> owner,
                                     std::span<const std::uint8_t> bytes, std::uint32_t& error);
    explicit Store(std::vector<Certificate> certificates)
        : m_certificates(std::move(certificates)) {}
    std::vector<Certificate> m_certificates;
};

} // namespace kvx::certstore
