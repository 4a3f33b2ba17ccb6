// SPDX-License-Identifier: Apache-2.0
#pragma once

// Certificates made to measure for tests: chosen names (down to the ASN.1 string type of each
// attribute), serial bytes, validity, version and extensions, signed with EC P-256 keys.
//
//   auto root = CertificateBuilder{}.subject("CN=Root CA").build();
//   auto leaf = CertificateBuilder{}.subject("CN=Server").signedBy(root).build();

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/certstore/openssl_ptr.h"

namespace kvx::testsupport {

enum class StringType {
    Printable,
    Utf8,
    Bmp,       // value given as UTF-8, written as UCS-2 big-endian (surrogate pairs beyond U+FFFF)
    Universal, // value given as UTF-8, written as UCS-4 big-endian
    Ia5,
    Teletex,
    Numeric,
    // OpenSSL will not encode these four in a name: they are written as TeletexString and
    // retagged in the finished encoding (values shorter than 128 bytes), which leaves the
    // signature unverifiable. Nothing in this system verifies signatures.
    Visible,
    General,
    Graphic,
    Videotex,
};

struct Attribute {
    std::string type; // short name ("CN", "OU", "emailAddress") or dotted OID
    std::string value;
    StringType stringType = StringType::Utf8;
};
using Rdn = std::vector<Attribute>;
using DistinguishedName = std::vector<Rdn>;

/// "CN=Root CA, O=Example + OU=Unit": RDNs separated by ',', the attributes of a multi-valued
/// RDN by '+', blanks around each part trimmed, no escapes; every value gets `type`.
DistinguishedName parseName(std::string_view text, StringType type = StringType::Utf8);

using Key = std::shared_ptr<EVP_PKEY>;
/// A fresh EC P-256 key.
Key newKey();
/// A fresh RSA key of `bits` bits.
Key newRsaKey(int bits);
/// One key shared by the whole process, for tests where keys do not matter.
const Key& sharedKey();

struct IssuedCert {
    std::vector<std::uint8_t> der;
    Key key; // the subject's key
    ossl::X509Ptr parse() const;
    std::string pem() const;
};

/// Seconds since 1970 of the present moment.
std::int64_t unixNow();

/// Builds a test certificate, field by field, signed by its own key or an issuer's.
class CertificateBuilder {
public:
    CertificateBuilder& subject(std::string_view dn) { return subject(parseName(dn)); }
    CertificateBuilder& subject(DistinguishedName dn);
    /// Issuer name; defaults to the subject name (self-issued).
    CertificateBuilder& issuer(std::string_view dn) { return issuer(parseName(dn)); }
    CertificateBuilder& issuer(DistinguishedName dn);
    /// Serial number as big-endian magnitude bytes, written as given (any length).
    CertificateBuilder& serial(std::vector<std::uint8_t> bigEndian);
    /// Validity bounds in seconds since 1970 (UTC).
    CertificateBuilder& notBefore(std::int64_t unixSeconds);
    CertificateBuilder& notAfter(std::int64_t unixSeconds);
    /// Validity bounds relative to now.
    CertificateBuilder& notBeforeIn(std::int64_t seconds) { return notBefore(unixNow() + seconds); }
    CertificateBuilder& notAfterIn(std::int64_t seconds) { return notAfter(unixNow() + seconds); }
    /// Validity bounds as ASN.1 time text: "YYMMDDHHMMSSZ" (UTCTime) or "YYYYMMDDHHMMSSZ".
    CertificateBuilder& notBeforeText(std::string asn1Time);
    CertificateBuilder& notAfterText(std::string asn1Time);
    /// 1 or 3. Version 1 certificates get no extensions.
    CertificateBuilder& version(int version);
    CertificateBuilder& extendedKeyUsage(std::vector<std::string> oids);
    /// An alternative name extension holding one rfc822Name.
    CertificateBuilder& subjectAltEmail(std::string email);
    CertificateBuilder& issuerAltEmail(std::string email);
    /// A critical basic constraints extension: a CA or not.
    CertificateBuilder& ca(bool isCa = true);
    /// A critical key usage extension, in OpenSSL's configuration words
    /// ("keyCertSign, cRLSign", "digitalSignature").
    CertificateBuilder& keyUsage(std::string usages);
    /// The algorithm field inside the signed part names SHA-384, the one beside the signature
    /// SHA-256, which made the signature: the key verifies it, yet the fields differ.
    CertificateBuilder& differentSignatureAlgorithmFields();
    /// Subject and authority key identifiers (the SHA-1 of the keys), as CAs usually carry them;
    /// the authority's from the certificate given to signedBy, else from this one.
    CertificateBuilder& keyIdentifiers();
    /// The digest of the signature; SHA-256 by default.
    CertificateBuilder& digest(const EVP_MD* md);
    /// The subject's key; defaults to sharedKey().
    CertificateBuilder& key(Key key);
    /// Signed with `issuerKey` instead of the subject's own key.
    CertificateBuilder& signedBy(Key issuerKey);
    /// Issued by `issuer`: its subject name becomes the issuer name, its key signs.
    CertificateBuilder& signedBy(const IssuedCert& issuer);

    IssuedCert build() const;

private:
    struct Time {
        std::optional<std::int64_t> unixSeconds;
        std::string text;
    };
    DistinguishedName m_subject = parseName("CN=Test");
    std::optional<DistinguishedName> m_issuer;
    std::vector<std::uint8_t> m_issuerCertDer; // issuer name taken from this when set
    std::vector<std::uint8_t> m_serial{0x01};
    Time m_notBefore{unixNow() - 86400, {}};
    Time m_notAfter{unixNow() + 365 * 86400, {}};
    int m_version = 3;
    std::optional<std::vector<std::string>> m_eku;
    std::optional<std::string> m_subjectAltEmail;
    std::optional<std::string> m_issuerAltEmail;
    std::optional<bool> m_ca;
    std::optional<std::string> m_keyUsage;
    bool m_keyIdentifiers = false;
    const EVP_MD* m_digest = nullptr;
    bool m_differentAlgorithmFields = false;
    Key m_key;
    Key m_signingKey;
};

/// The X509_NAME for `dn`, encoded the way it is given.
ossl::X509NamePtr makeName(const DistinguishedName& dn);

} // namespace kvx::testsupport
