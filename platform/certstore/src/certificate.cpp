// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <openssl/objects.h>
#include <openssl/sha.h>

#include "detail.h"
#include "kvx/certstore/serialized_store.h"
#include "kvx/certstore/store.h"

namespace kvx::certstore {
namespace detail {

// Reads one DER element from its identifier and length octets. A long-form length takes 1 to 4
// big-endian octets. For example, 30 82 01 F4 gives tag 0x30, length 0x01F4 = 500 and content at
// pos + 4.
std::optional<Element> elementAt(std::span<const std::uint8_t> der, std::size_t pos,
                                 std::size_t limit) {
    limit = std::min(limit, der.size());
    // Refuses fewer than two octets before the limit, and refuses a tag whose low five bits are
    // all ones, which would be a multi-octet tag number.
    if (pos >= limit || limit - pos < 2 || (der[pos] & 0x1F) == 0x1F)
        return std::nullopt;
    Element e{der[pos], pos, pos + 2, der[pos + 1]};
    if (e.length & 0x80) {
        const std::size_t count = e.length & 0x7F;
        // A count of zero is the indefinite form 0x80, which is refused along with counts over
        // four and length octets that run past the limit.
        if (count == 0 || count > 4 || count > limit - e.content)
            return std::nullopt;
        e.length = 0;
        for (std::size_t i = 0; i < count; ++i)
            e.length = (e.length << 8) | der[e.content + i];
        e.content += count;
    }
    // The content must also end by the limit, so callers can index up to end() without further
    // checks.
    if (e.length > limit - e.content)
        return std::nullopt;
    return e;
}

namespace {

// The encoding is at most 4 GiB long (certificateLayout refuses longer ones).
Certificate::Range whole(const Element& e) {
    // Spans the whole element, identifier and length octets included, from start to end().
    return {static_cast<std::uint32_t>(e.start), static_cast<std::uint32_t>(e.end() - e.start)};
}

// Walks each SET (0x31) of the name and each SEQUENCE (0x30) inside it, and stops at the first
// element of another tag or one that does not parse. Only a tag octet is overwritten, so no length
// or offset changes.
void retagName(std::vector<std::uint8_t>& der, const Element& name, bool& changed) {
    for (auto rdn = elementAt(der, name.content, name.end()); rdn && rdn->tag == 0x31;
         rdn = elementAt(der, rdn->end(), name.end())) {
        for (auto atv = elementAt(der, rdn->content, rdn->end()); atv && atv->tag == 0x30;
             atv = elementAt(der, atv->end(), rdn->end())) {
            const auto type = elementAt(der, atv->content, atv->end());
            // The value's tag is the octet right after the attribute type; a type that ends the
            // SEQUENCE has no value to retag.
            if (!type || type->end() >= atv->end())
                continue;
            std::uint8_t& tag = der[type->end()];
            if (tag == V_ASN1_VISIBLESTRING || tag == V_ASN1_GENERALSTRING ||
                tag == V_ASN1_GRAPHICSTRING || tag == V_ASN1_VIDEOTEXSTRING) {
                tag = V_ASN1_T61STRING;
                changed = true;
            }
        }
    }
}

} // namespace

// Walks the to-be-signed SEQUENCE field by field and records each field's offset and length. Only
// tags are checked, not contents. Offsets are stored as 32 bits, hence the size limit.
std::optional<Certificate::Layout> certificateLayout(std::span<const std::uint8_t> der) {
    if (der.size() > UINT32_MAX)
        return std::nullopt;
    const auto cert = elementAt(der, 0, der.size());
    if (!cert || cert->tag != 0x30)
        return std::nullopt;
    const auto tbs = elementAt(der, cert->content, cert->end());
    if (!tbs || tbs->tag != 0x30)
        return std::nullopt;
    const std::size_t end = tbs->end();
    Certificate::Layout layout;

    auto field = elementAt(der, tbs->content, end);
    // The optional explicit [0] holds the version as a 1 to 4 octet big-endian INTEGER; 02 01 02
    // gives 2.
    if (field && field->tag == 0xA0) {
        const auto version = elementAt(der, field->content, field->end());
        if (!version || version->tag != V_ASN1_INTEGER || version->length == 0 ||
            version->length > 4)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < version->length; ++i)
            value = value << 8 | der[version->content + i];
        layout.version = value;
        field = elementAt(der, field->end(), end);
    }
    if (!field || field->tag != V_ASN1_INTEGER)
        return std::nullopt;
    layout.serial = whole(*field);

    field = elementAt(der, field->end(), end);
    if (!field || field->tag != 0x30)
        return std::nullopt;
    // Only the algorithm's OID element is recorded, not its parameters.
    const auto algorithm = elementAt(der, field->content, field->end());
    if (!algorithm || algorithm->tag != V_ASN1_OBJECT)
        return std::nullopt;
    layout.signatureAlgorithm = whole(*algorithm);

    field = elementAt(der, field->end(), end);
    if (!field || field->tag != 0x30)
        return std::nullopt;
    layout.issuer = whole(*field);

    field = elementAt(der, field->end(), end);
    if (!field || field->tag != 0x30)
        return std::nullopt;
    const auto notBefore = elementAt(der, field->content, field->end());
    // notAfter is looked up only when notBefore was found; otherwise the empty notBefore is
    // copied, so the single check below covers both.
    const auto notAfter = notBefore ? elementAt(der, notBefore->end(), field->end()) : notBefore;
    if (!notAfter)
        return std::nullopt;
    layout.notBefore = whole(*notBefore);
    layout.notAfter = whole(*notAfter);

    field = elementAt(der, field->end(), end);
    if (!field || field->tag != 0x30)
        return std::nullopt;
    layout.subject = whole(*field);

    // Public key, optional unique identifiers, then the extensions.
    for (field = elementAt(der, field->end(), end); field;
         field = elementAt(der, field->end(), end)) {
        // The extensions lie inside the explicit [3]. When no [3] is found, layout.extensions
        // keeps its zero length, which the Certificate constructor reads as no extensions.
        if (field->tag == 0xA3) {
            const auto extensions = elementAt(der, field->content, field->end());
            if (extensions && extensions->tag == 0x30)
                layout.extensions = whole(*extensions);
            break;
        }
    }
    return layout;
}

bool retagEightBitNameValues(std::vector<std::uint8_t>& der, bool wholeCertificate) {
    bool changed = false;
    if (!wholeCertificate) {
        // Without wholeCertificate, `der` must be exactly one encoded name SEQUENCE starting at
        // offset 0.
        if (const auto name = elementAt(der, 0, der.size()); name && name->tag == 0x30)
            retagName(der, *name, changed);
        return changed;
    }
    const auto layout = certificateLayout(der);
    if (!layout)
        return false;
    // Each range covers a whole name element, so ending the search at offset + length keeps the
    // walk inside that name.
    for (const auto& range : {layout->issuer, layout->subject})
        if (const auto name = elementAt(der, range.offset, range.offset + range.length))
            retagName(der, *name, changed);
    return changed;
}

namespace {

// Writes a DER element with the minimal length form. Lengths under 128 take one octet; 300 =
// 0x012C becomes 82 01 2C.
void appendElement(std::vector<std::uint8_t>& out, std::uint8_t tag,
                   std::span<const std::uint8_t> content) {
    out.push_back(tag);
    const std::size_t length = content.size();
    if (length < 0x80) {
        out.push_back(static_cast<std::uint8_t>(length));
    } else {
        std::uint8_t lengthBytes[sizeof(std::size_t)];
        std::uint8_t count = 0;
        for (std::size_t rest = length; rest; rest >>= 8)
            lengthBytes[count++] = static_cast<std::uint8_t>(rest & 0xFF);
        out.push_back(static_cast<std::uint8_t>(0x80 | count));
        while (count)
            out.push_back(lengthBytes[--count]);
    }
    out.insert(out.end(), content.begin(), content.end());
}

} // namespace

// Finds the serial as certificateLayout does, skipping the optional [0] version. It then rebuilds
// the certificate from the inside out, because a shorter serial shrinks the to-be-signed and
// certificate lengths, and their length octets may shrink too.
bool stripSerialPadding(std::vector<std::uint8_t>& der) {
    const auto cert = elementAt(der, 0, der.size());
    if (!cert || cert->tag != 0x30)
        return false;
    const auto tbs = elementAt(der, cert->content, cert->end());
    if (!tbs || tbs->tag != 0x30)
        return false;
    auto serial = elementAt(der, tbs->content, tbs->end());
    if (serial && serial->tag == 0xA0)
        serial = elementAt(der, serial->end(), tbs->end());
    if (!serial || serial->tag != V_ASN1_INTEGER)
        return false;
    std::size_t redundant = 0;
    const std::uint8_t* c = der.data() + serial->content;
    // At least one content octet always remains. For 00 00 7F, the first two octets count as
    // redundant and 7F is kept; 00 80 is left alone, since 80 needs its sign octet.
    while (serial->length - redundant >= 2 &&
           ((c[redundant] == 0x00 && !(c[redundant + 1] & 0x80)) ||
            (c[redundant] == 0xFF && (c[redundant + 1] & 0x80))))
        ++redundant;
    if (redundant == 0)
        return false;

    const std::span<const std::uint8_t> all(der);
    std::vector<std::uint8_t> tbsContent(all.begin() + static_cast<long>(tbs->content),
                                         all.begin() + static_cast<long>(serial->start));
    appendElement(tbsContent, V_ASN1_INTEGER,
                  all.subspan(serial->content + redundant, serial->length - redundant));
    tbsContent.insert(tbsContent.end(), all.begin() + static_cast<long>(serial->end()),
                      all.begin() + static_cast<long>(tbs->end()));
    // The signature algorithm and signature that follow the to-be-signed part are copied
    // unchanged.
    std::vector<std::uint8_t> certContent;
    appendElement(certContent, 0x30, tbsContent);
    certContent.insert(certContent.end(), all.begin() + static_cast<long>(tbs->end()),
                       all.begin() + static_cast<long>(cert->end()));
    std::vector<std::uint8_t> rewritten;
    appendElement(rewritten, 0x30, certContent);
    // Whatever followed the certificate stays, so that a length check still sees it.
    rewritten.insert(rewritten.end(), all.begin() + static_cast<long>(cert->end()), all.end());
    der = std::move(rewritten);
    return true;
}

} // namespace detail

namespace {

// Maps a decoded usage list to dotted OIDs; nullopt only for a null list.
std::optional<std::vector<std::string>> usageOids(const EXTENDED_KEY_USAGE* usage) {
    if (!usage)
        return std::nullopt;
    std::vector<std::string> oids;
    for (int i = 0; i < sk_ASN1_OBJECT_num(usage); ++i)
        oids.push_back(detail::oidText(sk_ASN1_OBJECT_value(usage, i)));
    return oids;
}

// An extended key usage list that does not decode allows no use.
std::vector<std::string> decodeUsage(std::span<const std::uint8_t> der) {
    // d2i advances `p`, so a local copy of the data pointer is passed.
    const unsigned char* p = der.data();
    ossl::ExtendedKeyUsagePtr usage(
        d2i_EXTENDED_KEY_USAGE(nullptr, &p, static_cast<long>(der.size())));
    if (!usage)
        ossl::takeErrors();
    return usageOids(usage.get()).value_or(std::vector<std::string>{});
}

UtcTime timeAt(std::span<const std::uint8_t> der) {
    // A time that fails to decode gives a default UtcTime.
    const unsigned char* p = der.data();
    ossl::Asn1TimePtr time(d2i_ASN1_TIME(nullptr, &p, static_cast<long>(der.size())));
    if (!time) {
        ossl::takeErrors();
        return {};
    }
    // The store only admits certificates whose bounds are valid times.
    return detail::utcTimeFromAsn1(time.get()).value_or(UtcTime{});
}

} // namespace

namespace {

using serialized::kElementHeaderSize;
using serialized::readLe32;

// Bytes a certificate owns rather than views: its encoding when it was made from one alone,
// properties it was given or took from another copy, and the storage it viewed before.
struct OwnedBytes {
    // Keeps the storage viewed before alive. After addMissingProperties replaces m_storage,
    // m_encoded may still point into it.
    std::shared_ptr<const void> earlier;
    std::vector<std::uint8_t> encoded;
    std::vector<std::uint8_t> propertyElements;
};

// Low octet first: 0x0C is written 0C 00 00 00.
void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Writes an element as the store reader expects it: id, encoding type and length as little-endian
// 32-bit words at offsets 0, 4 and 8, then the value.
void appendPropertyElement(std::vector<std::uint8_t>& out, std::uint32_t id,
                           std::span<const std::uint8_t> value) {
    if (value.size() > UINT32_MAX)
        throw std::length_error("property value too long for its element");
    appendLe32(out, id);
    appendLe32(out, 1); // the encoding type, as the store writes it
    appendLe32(out, static_cast<std::uint32_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

// The value of the last element of `id` among property elements, as the store reader keeps the
// last value a property was given before its certificate.
std::optional<std::span<const std::uint8_t>> lastElementOf(std::span<const std::uint8_t> elements,
                                                           std::uint32_t id) {
    // A later element of the same id replaces an earlier match. Empty input, or no match, gives
    // nullopt.
    std::optional<std::span<const std::uint8_t>> found;
    std::size_t pos = 0;
    while (elements.size() - pos >= kElementHeaderSize) {
        const std::uint32_t elementId = readLe32(&elements[pos]);
        const std::size_t length = readLe32(&elements[pos + 8]);
        pos += kElementHeaderSize;
        // A length that runs past the end stops the walk; elements before it still count.
        if (length > elements.size() - pos)
            break;
        if (elementId == id)
            found = elements.subspan(pos, length);
        pos += length;
    }
    return found;
}

} // namespace

// Keeps raw pointers into `storage`, which must own both spans. m_fields holds element offsets
// into the encoding. Offset 0 is the certificate SEQUENCE itself and can never be the extensions,
// so 0 there marks their absence.
Certificate::Certificate(std::shared_ptr<const void> storage, std::span<const std::uint8_t> encoded,
                         const Layout& layout, std::span<const std::uint8_t> propertyElements)
    : m_storage(std::move(storage)), m_encoded(encoded.data()),
      m_propertyElements(propertyElements.data()), m_propertyElementsSize(propertyElements.size()),
      m_encodedSize(static_cast<std::uint32_t>(encoded.size())),
      m_fields{layout.version,
               layout.serial.offset,
               layout.signatureAlgorithm.offset,
               layout.issuer.offset,
               layout.notBefore.offset,
               layout.subject.offset,
               layout.extensions.length == 0 ? 0 : layout.extensions.offset} {}

// Returns the element's content when contentOnly is set, otherwise the element with its identifier
// and length octets; empty when nothing parses at the offset.
std::span<const std::uint8_t> Certificate::element(std::uint32_t offset, bool contentOnly) const {
    // The layout was read from these bytes, so the element is there.
    const auto der = encoded();
    const auto found = detail::elementAt(der, offset, der.size());
    if (!found)
        return {};
    return contentOnly ? der.subspan(found->content, found->length)
                       : der.subspan(found->start, found->end() - found->start);
}

// Rebuilds the property elements in the order of kKeptProperties, so each id appears once and a
// value this certificate already has is never replaced.
void Certificate::addMissingProperties(const Certificate& copy) {
    // At most one element of each kept id, this copy's first: a certificate copied a million
    // times in one store still takes each property once.
    std::vector<std::uint8_t> merged;
    bool added = false;
    for (const std::uint32_t id : serialized::kKeptProperties) {
        if (const auto mine = property(id)) {
            // The spans point into the current storage, so they are copied into `merged` before
            // that storage is moved into OwnedBytes.
            appendPropertyElement(merged, id, *mine);
        } else if (const auto theirs = copy.property(id)) {
            appendPropertyElement(merged, id, *theirs);
            added = true;
        }
    }
    // When nothing was taken from the copy, the existing elements and storage stay as they are.
    if (!added)
        return;
    auto owned = std::make_shared<OwnedBytes>();
    owned->earlier = std::move(m_storage);
    owned->propertyElements = std::move(merged);
    m_propertyElements = owned->propertyElements.data();
    m_propertyElementsSize = owned->propertyElements.size();
    m_storage = std::move(owned);
}

// Only properties kept for the next certificate become elements; the others are dropped here.
std::optional<Certificate> Certificate::fromEncoded(std::vector<std::uint8_t> encoded,
                                                    Properties properties) {
    auto owned = std::make_shared<OwnedBytes>();
    owned->encoded = std::move(encoded);
    for (const auto& [id, value] : properties)
        if (serialized::keptForNextCertificate(id))
            appendPropertyElement(owned->propertyElements, id, value);
    // The spans are taken before `owned` is moved. Moving the shared_ptr does not move the vectors
    // it points to, so the spans stay valid.
    const std::span<const std::uint8_t> bytes(owned->encoded);
    const std::span<const std::uint8_t> elements(owned->propertyElements);
    return fromStorage(std::move(owned), bytes, elements);
}

std::optional<Certificate>
Certificate::fromStorage(std::shared_ptr<const void> storage, std::span<const std::uint8_t> encoded,
                         std::span<const std::uint8_t> propertyElements) {
    const auto layout = detail::certificateLayout(encoded);
    if (!layout)
        return std::nullopt;
    return Certificate(std::move(storage), encoded, *layout, propertyElements);
}

// Ids that are not kept give nullopt even when an element of that id is present.
std::optional<std::span<const std::uint8_t>> Certificate::property(std::uint32_t id) const {
    if (!serialized::keptForNextCertificate(id))
        return std::nullopt;
    return lastElementOf({m_propertyElements, m_propertyElementsSize}, id);
}

// A stored SHA-1 hash property is returned as given; otherwise the SHA-1 of the encoding, 20
// octets, is computed.
std::vector<std::uint8_t> Certificate::thumbprint() const {
    if (const auto given = property(CERT_SHA1_HASH_PROP_ID))
        return {given->begin(), given->end()};
    std::vector<std::uint8_t> hash(SHA_DIGEST_LENGTH);
    SHA1(m_encoded, m_encodedSize, hash.data());
    return hash;
}

long Certificate::version() const {
    return m_fields.version;
}

std::vector<std::uint8_t> Certificate::serialNumberLittleEndian() const {
    // The content octets of the INTEGER as encoded, sign octet included, reversed.
    const auto serial = element(m_fields.serial, true);
    // For content 00 8F 12 this gives 12 8F 00.
    return std::vector<std::uint8_t>(serial.rbegin(), serial.rend());
}

std::string Certificate::signatureAlgorithmOid() const {
    // The stored offset is that of the OID element alone, so it decodes as an ASN1_OBJECT; the
    // result is an empty string when decoding fails.
    const auto der = element(m_fields.signatureAlgorithm);
    const unsigned char* p = der.data();
    ossl::Asn1ObjectPtr object(d2i_ASN1_OBJECT(nullptr, &p, static_cast<long>(der.size())));
    if (!object) {
        ossl::takeErrors();
        return {};
    }
    return detail::oidText(object.get());
}

UtcTime Certificate::notBefore() const {
    return timeAt(element(m_fields.notBefore));
}

UtcTime Certificate::notAfter() const {
    // The bound that follows notBefore in the validity sequence.
    const auto before = element(m_fields.notBefore);
    // The two bounds are adjacent. A 15-octet UTCTime at offset 150 puts notAfter at 165.
    return timeAt(element(static_cast<std::uint32_t>(m_fields.notBefore + before.size())));
}

ossl::X509NamePtr Certificate::name(NameKind kind) const {
    const auto der = element(kind == NameKind::Subject ? m_fields.subject : m_fields.issuer);
    const unsigned char* p = der.data();
    // A name OpenSSL refuses is retried once on a copy with its 8-bit string tags changed. The
    // retry happens only when a tag actually changed; otherwise the null result is returned.
    ossl::X509NamePtr name(d2i_X509_NAME(nullptr, &p, static_cast<long>(der.size())));
    if (!name) {
        std::vector<std::uint8_t> retagged(der.begin(), der.end());
        if (detail::retagEightBitNameValues(retagged, false)) {
            p = retagged.data();
            name.reset(d2i_X509_NAME(nullptr, &p, static_cast<long>(retagged.size())));
        }
        ossl::takeErrors();
    }
    return name;
}

std::optional<std::span<const std::uint8_t>> Certificate::extensionValue(int nid) const {
    // A nid OpenSSL does not know, or a certificate without extensions, gives nullopt before any
    // walk.
    const ASN1_OBJECT* wanted = OBJ_nid2obj(nid);
    if (!wanted || m_fields.extensions == 0)
        return std::nullopt;
    // OIDs are compared by their content octets, without tag or length.
    const std::span<const std::uint8_t> oid(OBJ_get0_data(wanted),
                                            static_cast<std::size_t>(OBJ_length(wanted)));
    const std::span<const std::uint8_t> der = encoded();
    const auto extensions = detail::elementAt(der, m_fields.extensions, der.size());
    if (!extensions)
        return std::nullopt;
    const std::size_t end = extensions->end();
    for (auto extension = detail::elementAt(der, extensions->content, end); extension;
         extension = detail::elementAt(der, extension->end(), end)) {
        const auto type = detail::elementAt(der, extension->content, extension->end());
        // Only the first extension with the wanted OID is used; extensions of other types are
        // passed over.
        if (!type || type->tag != V_ASN1_OBJECT ||
            !std::ranges::equal(der.subspan(type->content, type->length), oid))
            continue;
        auto value = detail::elementAt(der, type->end(), extension->end());
        // Skips the optional critical flag between the type and the value.
        if (value && value->tag == V_ASN1_BOOLEAN)
            value = detail::elementAt(der, value->end(), extension->end());
        // A matching extension without an OCTET STRING gives an empty span rather than nullopt, so
        // callers still see it as present.
        if (!value || value->tag != V_ASN1_OCTET_STRING)
            return std::span<const std::uint8_t>();
        return der.subspan(value->content, value->length);
    }
    return std::nullopt;
}

// When both the extension and the property are present, only OIDs in both are kept, in the
// extension's order. Extension {serverAuth, clientAuth} and property {clientAuth} give
// {clientAuth}. A value that fails to decode counts as present but empty, so it allows nothing.
EnhancedKeyUsage Certificate::enhancedKeyUsage() const {
    std::optional<std::vector<std::string>> fromExtension;
    if (const auto value = extensionValue(NID_ext_key_usage))
        fromExtension = decodeUsage(*value);
    std::optional<std::vector<std::string>> fromProperty;
    if (const auto bytes = property(CERT_ENHKEY_USAGE_PROP_ID))
        fromProperty = decodeUsage(*bytes);

    EnhancedKeyUsage result;
    if (!fromExtension && !fromProperty) {
        result.notFound = true;
    } else if (fromExtension && fromProperty) {
        for (auto& oid : *fromExtension)
            if (std::find(fromProperty->begin(), fromProperty->end(), oid) != fromProperty->end())
                result.oids.push_back(std::move(oid));
    } else {
        // With only one source present, its list is taken whole.
        result.oids = std::move(fromExtension ? *fromExtension : *fromProperty);
    }
    return result;
}

} // namespace kvx::certstore
