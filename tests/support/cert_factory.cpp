// SPDX-License-Identifier: Apache-2.0
#include "kvx/testsupport/cert_factory.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include "kvx/text/code_set.h"

namespace kvx::testsupport {
namespace {

// Turns a failed OpenSSL call into a std::runtime_error whose message is the step name followed by
// the collected OpenSSL error text, so a broken fixture fails the test at the step that went
// wrong.
void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + ossl::takeErrors());
}

// Strips only ASCII spaces; tabs and other whitespace stay part of the value.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Keeps empty pieces and always returns at least one element: "a,,b" gives "a", "", "b", and ""
// gives a single empty piece.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(separator);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        s.remove_prefix(at + 1);
    }
}

// Maps each string type to the tag OpenSSL is asked to encode; Visible, General, Graphic and
// Videotex are first written as TeletexString and get their real tag later from retag.
int asn1Type(StringType type) {
    switch (type) {
    case StringType::Printable:
        return V_ASN1_PRINTABLESTRING;
    case StringType::Utf8:
        return V_ASN1_UTF8STRING;
    case StringType::Bmp:
        return V_ASN1_BMPSTRING;
    case StringType::Universal:
        return V_ASN1_UNIVERSALSTRING;
    case StringType::Ia5:
        return V_ASN1_IA5STRING;
    case StringType::Teletex:
        return V_ASN1_T61STRING;
    case StringType::Numeric:
        return V_ASN1_NUMERICSTRING;
    case StringType::Visible:
    case StringType::General:
    case StringType::Graphic:
    case StringType::Videotex:
        return V_ASN1_T61STRING;
    }
    return V_ASN1_UTF8STRING;
}

// Gives the final tag only for the four types asn1Type writes as TeletexString; for every other
// type it is empty and retag leaves the value alone.
std::optional<std::uint8_t> retaggedType(StringType type) {
    switch (type) {
    case StringType::Visible:
        return V_ASN1_VISIBLESTRING;
    case StringType::General:
        return V_ASN1_GENERALSTRING;
    case StringType::Graphic:
        return V_ASN1_GRAPHICSTRING;
    case StringType::Videotex:
        return V_ASN1_VIDEOTEXSTRING;
    default:
        return std::nullopt;
    }
}

// Gives the TeletexString values that stand in for the types OpenSSL refuses their own tag.
void retag(std::vector<std::uint8_t>& der, const DistinguishedName& dn) {
    // Works on the encoded certificate bytes: for each attribute needing a new tag it builds the
    // TeletexString header plus value and overwrites the tag byte of the first match.
    for (const auto& rdn : dn) {
        for (const auto& attribute : rdn) {
            const auto tag = retaggedType(attribute.stringType);
            if (!tag)
                continue;
            // The pattern assumes DER short-form length, a single length byte, which only covers
            // values up to 127 bytes.
            if (attribute.value.size() >= 0x80)
                throw std::invalid_argument("retagged values must be shorter than 128 bytes");
            std::vector<std::uint8_t> pattern{V_ASN1_T61STRING,
                                              static_cast<std::uint8_t>(attribute.value.size())};
            pattern.insert(pattern.end(), attribute.value.begin(), attribute.value.end());
            // Finds the first match only; once its tag byte is replaced that copy no longer
            // matches, so a second call with the same name changes the next copy.
            const auto at = std::search(der.begin(), der.end(), pattern.begin(), pattern.end());
            if (at == der.end())
                throw std::logic_error("value to retag not found: " + attribute.value);
            *at = *tag;
        }
    }
}

// Values of other types are passed as raw bytes; only BMP and Universal strings are re-encoded
// from UTF-8 into big-endian code units.
std::string valueBytes(const Attribute& attribute) {
    if (attribute.stringType != StringType::Bmp && attribute.stringType != StringType::Universal)
        return attribute.value;
    std::string out;
    auto put16 = [&out](char32_t u) {
        out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
    };
    // decodeUtf8 yields code points, each written as 2 or 4 bytes depending on the type.
    for (char32_t c : text::decodeUtf8(attribute.value)) {
        if (attribute.stringType == StringType::Universal) {
            // UniversalString takes four bytes per code point: 'A' (0x41) becomes 00 00 00 41.
            put16(c >> 16);
            put16(c & 0xFFFF);
        } else if (c > 0xFFFF) {
            // BMP code points above 0xFFFF become a surrogate pair: U+1F600 minus 0x10000 is
            // 0xF600, giving D83D then DE00.
            put16(0xD800 + ((c - 0x10000) >> 10));
            put16(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put16(c);
        }
    }
    return out;
}

// A set unixSeconds wins; ASN1_TIME_set then picks UTCTime or GeneralizedTime from the year, while
// the text form lets a test choose the exact encoding.
void setTime(ASN1_TIME* field, const auto& time) {
    if (time.unixSeconds) {
        check(ASN1_TIME_set(field, static_cast<time_t>(*time.unixSeconds)) != nullptr,
              "ASN1_TIME_set");
    } else {
        check(ASN1_TIME_set_string(field, time.text.c_str()) == 1, "ASN1_TIME_set_string");
    }
}

// Runs without an X509V3 context, so it suits values such as basic constraints or key usage that
// need no subject or issuer certificate.
void addConfiguredExtension(X509* x509, int nid, const std::string& value) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, nullptr, nid, value.c_str());
    check(extension != nullptr, "extension");
    const int added = X509_add_ext(x509, extension, -1);
    X509_EXTENSION_free(extension);
    check(added == 1, "X509_add_ext");
}

// Sets the algorithm beside the signature to ECDSA with SHA-256 and signs the encoded signed
// part with it, leaving the signed part (and its own algorithm field) as it is.
void resignOuter(X509* x509, EVP_PKEY* key) {
    unsigned char* toBeSigned = nullptr;
    // Re-encodes the to-be-signed part instead of reusing the cached encoding, so the bytes signed
    // here match what is written out; its inner algorithm field still names what X509_sign wrote.
    const int length = i2d_re_X509_tbs(x509, &toBeSigned);
    check(length > 0, "i2d_re_X509_tbs");
    struct FreeBytes {
        void operator()(unsigned char* p) const noexcept { OPENSSL_free(p); }
    };
    const std::unique_ptr<unsigned char, FreeBytes> owned(toBeSigned);
    const std::unique_ptr<EVP_MD_CTX, ossl::Free<EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
    std::size_t size = 0;
    // The first EVP_DigestSign call, with a null buffer, only reports the largest signature size.
    check(context && EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
              EVP_DigestSign(context.get(), nullptr, &size, toBeSigned,
                             static_cast<std::size_t>(length)) == 1,
          "EVP_DigestSign");
    // The second call writes the signature and shrinks size to its real length, which varies for
    // ECDSA.
    std::vector<unsigned char> signature(size);
    check(EVP_DigestSign(context.get(), signature.data(), &size, toBeSigned,
                         static_cast<std::size_t>(length)) == 1,
          "EVP_DigestSign");
    const ASN1_BIT_STRING* bits = nullptr;
    const X509_ALGOR* algorithm = nullptr;
    X509_get0_signature(&bits, &algorithm, x509);
    // Only the outer algorithm is replaced, with absent parameters as ECDSA algorithm identifiers
    // use.
    check(X509_ALGOR_set0(const_cast<X509_ALGOR*>(algorithm), OBJ_nid2obj(NID_ecdsa_with_SHA256),
                          V_ASN1_UNDEF, nullptr) == 1,
          "X509_ALGOR_set0");
    auto* writable = const_cast<ASN1_BIT_STRING*>(bits);
    check(ASN1_BIT_STRING_set(writable, signature.data(), static_cast<int>(size)) == 1,
          "ASN1_BIT_STRING_set");
    // Marks the bit string as having exactly zero unused bits, so the encoder does not derive an
    // unused-bit count from trailing zero bits of the signature.
    writable->flags &= ~(ASN1_STRING_FLAG_BITS_LEFT | 0x07);
    writable->flags |= ASN1_STRING_FLAG_BITS_LEFT;
}

// Adds a non-critical alternative-name extension holding one rfc822Name; with X509V3_ADD_DEFAULT,
// adding the same extension twice fails.
void addAltEmail(X509* x509, int nid, const std::string& email) {
    ossl::GeneralNamesPtr names(GENERAL_NAMES_new());
    GENERAL_NAME* name = GENERAL_NAME_new();
    ASN1_IA5STRING* ia5 = ASN1_IA5STRING_new();
    ASN1_STRING_set(ia5, email.data(), static_cast<int>(email.size()));
    GENERAL_NAME_set0_value(name, GEN_EMAIL, ia5);
    sk_GENERAL_NAME_push(names.get(), name);
    check(X509_add1_ext_i2d(x509, nid, names.get(), 0, X509V3_ADD_DEFAULT) == 1, "alt name");
}

// An extension from OpenSSL's configuration syntax; `issuer` for the authority key identifier.
void addExtension(X509* x509, X509* issuer, int nid, const std::string& value) {
    // The issuer goes into the context so "keyid:always" can copy its subject key identifier; the
    // subject supplies the public key that "hash" digests.
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, x509, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, "X509V3_EXT_nconf_nid");
    const int added = X509_add_ext(x509, extension, -1);
    X509_EXTENSION_free(extension);
    check(added == 1, "X509_add_ext");
}

} // namespace

// Splits on ',' into RDNs and on '+' into attributes, with no escaping, so a value cannot contain
// either character; everything after the first '=' is the value, and every attribute gets the same
// string type.
DistinguishedName parseName(std::string_view text, StringType type) {
    DistinguishedName dn;
    if (trim(text).empty())
        return dn;
    for (auto rdnText : split(text, ',')) {
        Rdn rdn;
        for (auto attributeText : split(rdnText, '+')) {
            const auto eq = attributeText.find('=');
            // An empty piece, as from "CN=a,,O=b", also lands here and throws.
            if (eq == std::string_view::npos)
                throw std::invalid_argument("attribute without '=': " + std::string(attributeText));
            rdn.push_back({std::string(trim(attributeText.substr(0, eq))),
                           std::string(trim(attributeText.substr(eq + 1))), type});
        }
        dn.push_back(std::move(rdn));
    }
    return dn;
}

// The attribute type may be a short name or a dotted OID, since OBJ_txt2obj is called with names
// allowed.
ossl::X509NamePtr makeName(const DistinguishedName& dn) {
    ossl::X509NamePtr name(X509_NAME_new());
    for (const auto& rdn : dn) {
        bool first = true;
        for (const auto& attribute : rdn) {
            ossl::Asn1ObjectPtr object(OBJ_txt2obj(attribute.type.c_str(), 0));
            check(object != nullptr, "unknown attribute type");
            const auto bytes = valueBytes(attribute);
            X509_NAME_ENTRY* entry =
                X509_NAME_ENTRY_create_by_OBJ(nullptr, object.get(), asn1Type(attribute.stringType),
                                              reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
            check(entry != nullptr, "X509_NAME_ENTRY_create_by_OBJ");
            // Passing 0 for the first attribute starts a new RDN, and -1 for later ones adds them
            // to that same RDN, giving multi-valued RDNs for '+'-joined attributes.
            const int added = X509_NAME_add_entry(name.get(), entry, -1, first ? 0 : -1);
            X509_NAME_ENTRY_free(entry);
            check(added == 1, "X509_NAME_add_entry");
            first = false;
        }
    }
    return name;
}

// Generates a fresh P-256 EC key.
Key newKey() {
    ossl::EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr));
    check(ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 &&
              EVP_PKEY_CTX_set_ec_paramgen_curve_nid(ctx.get(), NID_X9_62_prime256v1) == 1,
          "EC key setup");
    EVP_PKEY* key = nullptr;
    check(EVP_PKEY_keygen(ctx.get(), &key) == 1, "EVP_PKEY_keygen");
    return Key(key, EVP_PKEY_free);
}

// bits is passed straight to OpenSSL, which rejects sizes it does not support.
Key newRsaKey(int bits) {
    ossl::EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr));
    check(ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 &&
              EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) == 1,
          "RSA key setup");
    EVP_PKEY* key = nullptr;
    check(EVP_PKEY_keygen(ctx.get(), &key) == 1, "EVP_PKEY_keygen");
    return Key(key, EVP_PKEY_free);
}

// Generated once on first use and reused by every builder without its own key, which keeps tests
// fast.
const Key& sharedKey() {
    static const Key key = newKey();
    return key;
}

// Seconds since the Unix epoch, the unit taken by notBefore and notAfter.
std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Decodes the stored DER each time it is called, so changes to der are seen by the next call.
ossl::X509Ptr IssuedCert::parse() const {
    const unsigned char* p = der.data();
    ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    check(x509 != nullptr, "d2i_X509");
    return x509;
}

// Round-trips through parse, so PEM output is only produced for bytes OpenSSL can decode.
std::string IssuedCert::pem() const {
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), parse().get()) == 1, "PEM_write_bio_X509");
    char* data = nullptr;
    // The data pointer belongs to the memory BIO and is copied into the string before the BIO is
    // freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

CertificateBuilder& CertificateBuilder::subject(DistinguishedName dn) {
    m_subject = std::move(dn);
    return *this;
}
// Clears any issuer certificate, so whichever of issuer() and signedBy(IssuedCert) is called last
// decides the issuer name.
CertificateBuilder& CertificateBuilder::issuer(DistinguishedName dn) {
    m_issuer = std::move(dn);
    m_issuerCertDer.clear();
    return *this;
}
// Bytes become the INTEGER's content as given, most significant first.
CertificateBuilder& CertificateBuilder::serial(std::vector<std::uint8_t> bigEndian) {
    m_serial = std::move(bigEndian);
    return *this;
}
// Clears the text form so setTime uses the seconds.
CertificateBuilder& CertificateBuilder::notBefore(std::int64_t unixSeconds) {
    m_notBefore = {unixSeconds, {}};
    return *this;
}
CertificateBuilder& CertificateBuilder::notAfter(std::int64_t unixSeconds) {
    m_notAfter = {unixSeconds, {}};
    return *this;
}
// Clears the seconds so setTime passes this text to ASN1_TIME_set_string.
CertificateBuilder& CertificateBuilder::notBeforeText(std::string asn1Time) {
    m_notBefore = {std::nullopt, std::move(asn1Time)};
    return *this;
}
CertificateBuilder& CertificateBuilder::notAfterText(std::string asn1Time) {
    m_notAfter = {std::nullopt, std::move(asn1Time)};
    return *this;
}
// 1 means a v1 certificate, which gets no extensions; any other value gives v3.
CertificateBuilder& CertificateBuilder::version(int version) {
    m_version = version;
    return *this;
}
// Each entry must be a dotted numeric OID, since build converts them with names disallowed.
CertificateBuilder& CertificateBuilder::extendedKeyUsage(std::vector<std::string> oids) {
    m_eku = std::move(oids);
    return *this;
}
CertificateBuilder& CertificateBuilder::subjectAltEmail(std::string email) {
    m_subjectAltEmail = std::move(email);
    return *this;
}
CertificateBuilder& CertificateBuilder::issuerAltEmail(std::string email) {
    m_issuerAltEmail = std::move(email);
    return *this;
}
// Unset means no basic constraints; set to false still writes a critical CA:FALSE extension.
CertificateBuilder& CertificateBuilder::ca(bool isCa) {
    m_ca = isCa;
    return *this;
}
// Takes OpenSSL configuration syntax, for example "digitalSignature,keyCertSign"; build marks it
// critical.
CertificateBuilder& CertificateBuilder::keyUsage(std::string usages) {
    m_keyUsage = std::move(usages);
    return *this;
}
CertificateBuilder& CertificateBuilder::keyIdentifiers() {
    m_keyIdentifiers = true;
    return *this;
}
CertificateBuilder& CertificateBuilder::digest(const EVP_MD* md) {
    m_digest = md;
    return *this;
}
// Makes build sign with SHA-384 and then replace the outer algorithm and signature through
// resignOuter.
CertificateBuilder& CertificateBuilder::differentSignatureAlgorithmFields() {
    m_differentAlgorithmFields = true;
    return *this;
}
CertificateBuilder& CertificateBuilder::key(Key key) {
    m_key = std::move(key);
    return *this;
}
// Changes only the signing key; the issuer name stays the explicit issuer or the subject.
CertificateBuilder& CertificateBuilder::signedBy(Key issuerKey) {
    m_signingKey = std::move(issuerKey);
    return *this;
}
// Takes both the signing key and, from the certificate's subject, the issuer name.
CertificateBuilder& CertificateBuilder::signedBy(const IssuedCert& issuer) {
    m_issuer.reset();
    m_issuerCertDer = issuer.der;
    m_signingKey = issuer.key;
    return *this;
}

IssuedCert CertificateBuilder::build() const {
    // Without a key the shared key is used, and without a signer the certificate signs itself with
    // its own key.
    const Key subjectKey = m_key ? m_key : sharedKey();
    const Key signingKey = m_signingKey ? m_signingKey : subjectKey;

    ossl::X509Ptr x509(X509_new());
    // X509 stores the version zero-based: 0 encodes v1, 2 encodes v3.
    check(X509_set_version(x509.get(), m_version == 1 ? 0 : 2) == 1, "X509_set_version");

    ASN1_INTEGER* serial = X509_get_serialNumber(x509.get());
    check(ASN1_STRING_set(serial, m_serial.data(), static_cast<int>(m_serial.size())) == 1,
          "serial");

    const auto subject = makeName(m_subject);
    check(X509_set_subject_name(x509.get(), subject.get()) == 1, "subject");
    // An issuer certificate takes priority; otherwise the explicit issuer name is used, falling
    // back to the subject for a self-issued certificate.
    if (!m_issuerCertDer.empty()) {
        const auto issuerCert = IssuedCert{m_issuerCertDer, nullptr}.parse();
        check(X509_set_issuer_name(x509.get(), X509_get_subject_name(issuerCert.get())) == 1,
              "issuer");
    } else {
        const auto issuer = makeName(m_issuer ? *m_issuer : m_subject);
        check(X509_set_issuer_name(x509.get(), issuer.get()) == 1, "issuer");
    }

    setTime(X509_getm_notBefore(x509.get()), m_notBefore);
    setTime(X509_getm_notAfter(x509.get()), m_notAfter);
    // The public key must be set before extensions, because the "hash" key identifier digests it.
    check(X509_set_pubkey(x509.get(), subjectKey.get()) == 1, "X509_set_pubkey");

    if (m_version != 1) {
        if (m_eku) {
            ossl::ExtendedKeyUsagePtr eku(sk_ASN1_OBJECT_new_null());
            for (const auto& oid : *m_eku) {
                ASN1_OBJECT* object = OBJ_txt2obj(oid.c_str(), 1);
                check(object != nullptr, "EKU OID");
                sk_ASN1_OBJECT_push(eku.get(), object);
            }
            check(X509_add1_ext_i2d(x509.get(), NID_ext_key_usage, eku.get(), 0,
                                    X509V3_ADD_DEFAULT) == 1,
                  "EKU");
        }
        if (m_subjectAltEmail)
            addAltEmail(x509.get(), NID_subject_alt_name, *m_subjectAltEmail);
        // The subject key identifier is added first, so a self-issued certificate, passed as its
        // own issuer, already has the identifier that "keyid:always" copies.
        if (m_keyIdentifiers) {
            addExtension(x509.get(), nullptr, NID_subject_key_identifier, "hash");
            const auto issuerCert =
                m_issuerCertDer.empty() ? nullptr : IssuedCert{m_issuerCertDer, nullptr}.parse();
            addExtension(x509.get(), issuerCert ? issuerCert.get() : x509.get(),
                         NID_authority_key_identifier, "keyid:always");
        }
        if (m_issuerAltEmail)
            addAltEmail(x509.get(), NID_issuer_alt_name, *m_issuerAltEmail);
        if (m_ca)
            addConfiguredExtension(x509.get(), NID_basic_constraints,
                                   *m_ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
        if (m_keyUsage)
            addConfiguredExtension(x509.get(), NID_key_usage, "critical," + *m_keyUsage);
    }

    if (m_differentAlgorithmFields) {
        // Both fields name SHA-384 after this; the outer one is set to SHA-256 and the signed
        // part signed again with it.
        check(X509_sign(x509.get(), signingKey.get(), EVP_sha384()) > 0, "X509_sign");
        resignOuter(x509.get(), signingKey.get());
    } else {
        // SHA-256 unless digest() chose another.
        check(X509_sign(x509.get(), signingKey.get(), m_digest ? m_digest : EVP_sha256()) > 0,
              "X509_sign");
    }

    IssuedCert cert{ossl::encodeCertificate(x509.get()), subjectKey};
    check(!cert.der.empty(), "i2d_X509");
    // Runs after signing and encoding, so the retagged types appear in the returned bytes.
    retag(cert.der, m_subject);
    // With an explicit issuer its values are retagged too; for a self-issued certificate the
    // subject is retagged twice, since its first call only changes the first copy found.
    if (m_issuer && m_issuerCertDer.empty())
        retag(cert.der, *m_issuer);
    else if (m_issuerCertDer.empty())
        retag(cert.der, m_subject); // self-issued: the issuer copy too
    return cert;
}

} // namespace kvx::testsupport
