// SPDX-License-Identifier: Apache-2.0
#include <array>
#include <string_view>

#include "detail.h"
#include "kvx/certstore/store.h"
#include "kvx/text/hex.h"

namespace kvx::certstore {
namespace {

// The name parsed from the encoding for this call.
struct NameOf {
    // Members initialise in declaration order, so `owned` is filled before `name` reads it; `name`
    // stays valid only while this holder lives.
    NameOf(const Certificate& cert, NameKind kind) : owned(cert.name(kind)), name(owned.get()) {}
    ossl::X509NamePtr owned;
    const X509_NAME* name = nullptr;
};

} // namespace

// Single-byte string types are copied as they are, UTF-8, BMP (UTF-16) and Universal (UCS-4)
// values are converted through `codeSet`, and every other type is rendered as '#' and hex. For
// example, a 3-byte OCTET STRING gives '#' followed by the hex of 04, 03 and its three content
// bytes.
std::string attributeValueText(const ASN1_STRING* value, const text::CodeSet& codeSet) {
    const unsigned char* data = ASN1_STRING_get0_data(value);
    const auto length = static_cast<std::size_t>(ASN1_STRING_length(value));
    switch (ASN1_STRING_type(value)) {
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_T61STRING:
    case V_ASN1_NUMERICSTRING:
    case V_ASN1_VISIBLESTRING:
    case V_ASN1_GENERALSTRING:
    case V_ASN1_GRAPHICSTRING:
    case V_ASN1_VIDEOTEXSTRING:
        // The bytes go out unchanged; `codeSet` is not consulted for these types.
        return std::string(reinterpret_cast<const char*>(data), length);
    case V_ASN1_UTF8STRING:
        return codeSet.fromUtf8(std::string_view(reinterpret_cast<const char*>(data), length));
    case V_ASN1_BMPSTRING:
        // BMP and Universal strings are big-endian in the encoding, hence the fixed byte order.
        return codeSet.fromCodePoints(
            text::decodeUtf16({data, length}, text::ByteOrder::BigEndian));
    case V_ASN1_UNIVERSALSTRING:
        return codeSet.fromCodePoints(text::decodeUcs4({data, length}, text::ByteOrder::BigEndian));
    case V_ASN1_SEQUENCE:
    case V_ASN1_SET:
    case V_ASN1_OTHER: {
        // Kept with its tag and length already.
        std::string out = "#";
        for (std::size_t i = 0; i < length; ++i)
            text::appendHexByte(out, data[i]);
        return out;
    }
    default: {
        // Any other value is not text: '#' and the hexadecimal of its encoding.
        std::string out = "#";
        // Masking with 0x1F keeps only the tag number, so flag bits that OpenSSL sets above it in
        // the type drop out. A negative integer's type is 0x102, and it still emits tag 02.
        text::appendHexByte(out, static_cast<unsigned char>(ASN1_STRING_type(value) & 0x1F));
        // A bit string's content is one byte longer than its data, for the unused-bits byte
        // written below.
        const std::size_t contentLength = length + (ASN1_STRING_type(value) == V_ASN1_BIT_STRING);
        // Lengths below 128 take the one-byte short form. Longer ones take 0x80 plus a byte count,
        // then the length bytes. For example, 300 (0x012C) gives 82 01 2C.
        if (contentLength < 0x80) {
            text::appendHexByte(out, static_cast<unsigned char>(contentLength));
        } else {
            unsigned char lengthBytes[sizeof(std::size_t)];
            int count = 0;
            // Length bytes are gathered least significant first, so the loop below emits them in
            // reverse, most significant first.
            for (std::size_t rest = contentLength; rest; rest >>= 8)
                lengthBytes[count++] = static_cast<unsigned char>(rest & 0xFF);
            text::appendHexByte(out, static_cast<unsigned char>(0x80 | count));
            while (count)
                text::appendHexByte(out, lengthBytes[--count]);
        }
        // A bit string's content starts with its count of unused bits.
        const bool bitString = ASN1_STRING_type(value) == V_ASN1_BIT_STRING;
        if (bitString)
            text::appendHexByte(
                out, static_cast<unsigned char>(
                         (value->flags & ASN1_STRING_FLAG_BITS_LEFT) ? value->flags & 0x07 : 0));
        for (std::size_t i = 0; i < length; ++i)
            text::appendHexByte(out, data[i]);
        return out;
    }
    }
}

namespace {

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An empty value is never quoted. Leading or trailing white space, or any of the listed
// separators, forces quotes. For example, "Acme, Inc" is quoted but "Acme Inc" is not.
bool needsQuotes(std::string_view value) {
    if (value.empty())
        return false;
    if (isWhiteSpace(value.front()) || isWhiteSpace(value.back()))
        return true;
    return value.find_first_of(",+=\"<>#;\n") != std::string_view::npos;
}

void appendQuotedIfNeeded(std::string& out, const std::string& value) {
    if (!needsQuotes(value)) {
        out += value;
        return;
    }
    out.push_back('"');
    for (char c : value) {
        // An embedded quote is doubled, so a"b becomes "a""b".
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// Reads the subject or issuer alternative name extension, according to `kind`, and returns the
// first rfc822 entry. A missing extension, a failed decode or no email entry gives nullopt.
std::optional<std::string> altNameEmail(const Certificate& cert, NameKind kind) {
    const auto value =
        cert.extensionValue(kind == NameKind::Subject ? NID_subject_alt_name : NID_issuer_alt_name);
    if (!value)
        return std::nullopt;
    // d2i advances the pointer it is given, so it works on a copy rather than on the extension's
    // own data.
    const unsigned char* p = value->data();
    ossl::GeneralNamesPtr names(d2i_GENERAL_NAMES(nullptr, &p, static_cast<long>(value->size())));
    if (!names) {
        // A failed decode leaves errors on OpenSSL's queue; draining them keeps them from being
        // reported by a later call.
        ossl::takeErrors();
        return std::nullopt;
    }
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names.get(), i);
        if (name->type == GEN_EMAIL) {
            const ASN1_IA5STRING* email = name->d.rfc822Name;
            return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(email)),
                               static_cast<std::size_t>(ASN1_STRING_length(email)));
        }
    }
    return std::nullopt;
}

} // namespace

namespace {

// The first attribute present, in the order CN, OU, O, emailAddress, wins. Failing those, the
// alternative-name email is used, then the first entry of any type, then an empty string. For
// example, a name with O=Acme and OU=Sales gives "Sales".
std::string displayNameOf(const X509_NAME* name, const Certificate& cert, NameKind kind,
                          const text::CodeSet& codeSet) {
    if (!name)
        return {};
    static constexpr std::array kPrecedence{NID_commonName, NID_organizationalUnitName,
                                            NID_organizationName, NID_pkcs9_emailAddress};
    for (const int nid : kPrecedence) {
        // Starting from -1 finds the first occurrence of the attribute, so a repeated CN yields
        // its earliest value.
        const int index = X509_NAME_get_index_by_NID(name, nid, -1);
        if (index >= 0)
            return attributeValueText(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)),
                                      codeSet);
    }
    if (auto email = altNameEmail(cert, kind))
        return *std::move(email);
    if (X509_NAME_entry_count(name) > 0)
        return attributeValueText(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, 0)), codeSet);
    return {};
}

// Values only, in encoded order: entries sharing a set index are one multi-valued RDN and are
// joined with " + ", and others with ", ". For example, set indices 0, 1, 1 with values a, b, c
// give "a, b + c".
std::string nameStringOf(const X509_NAME* name, const text::CodeSet& codeSet) {
    std::string out;
    if (!name)
        return out;
    int previousSet = -1;
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        const int set = X509_NAME_ENTRY_set(entry);
        if (i > 0)
            out += set == previousSet ? " + " : ", ";
        previousSet = set;
        appendQuotedIfNeeded(out, attributeValueText(X509_NAME_ENTRY_get_data(entry), codeSet));
    }
    return out;
}

} // namespace

std::string displayName(const Certificate& cert, NameKind kind, const text::CodeSet& codeSet) {
    const NameOf holder(cert, kind);
    return displayNameOf(holder.name, cert, kind, codeSet);
}

std::string nameString(const Certificate& cert, NameKind kind, const text::CodeSet& codeSet) {
    const NameOf holder(cert, kind);
    return nameStringOf(holder.name, codeSet);
}

// One fetched name serves both renderings, rather than fetching it once per rendering.
NameRenderings renderName(const Certificate& cert, NameKind kind, const text::CodeSet& codeSet) {
    const NameOf holder(cert, kind);
    return {displayNameOf(holder.name, cert, kind, codeSet), nameStringOf(holder.name, codeSet)};
}

std::string friendlyDisplayName(const Certificate& cert, NameKind kind,
                                const text::CodeSet& codeSet) {
    // Only a subject can carry the friendly-name property; an issuer always takes the display
    // name.
    const auto friendly =
        kind == NameKind::Subject ? cert.property(CERT_FRIENDLY_NAME_PROP_ID) : std::nullopt;
    if (!friendly)
        return displayName(cert, kind, codeSet);
    // UTF-16LE up to its terminating zero; half a code unit at the end is no part of it.
    const std::span<const std::uint8_t> units(friendly->data(), friendly->size() & ~std::size_t{1});
    const std::u32string codePoints =
        text::decodeUtf16(units, text::ByteOrder::LittleEndian, /*stopAtZero=*/true);
    return codeSet.fromCodePoints(codePoints);
}

} // namespace kvx::certstore
