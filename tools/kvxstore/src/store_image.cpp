// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/store_image.h"

#include <algorithm>
#include <cstring>

namespace kvx::storetool {
namespace {

// An image is accepted only when it starts with these eight bytes; the elements follow them
// directly.
constexpr std::uint8_t kHeader[8] = {0, 0, 0, 0, 'C', 'E', 'R', 'T'};
// Each element header holds the property id in its first four bytes and the body length at offset
// 8, both little-endian; bytes 4 to 7 are not read here.
constexpr std::size_t kElementHeaderSize = 12;

// Least significant byte first: the bytes 0x20 0x01 0x00 0x00 give 0x120, that is 288.
std::uint32_t readLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The property ids the store reader keeps for the next certificate; others it passes over.
bool waitsForCertificate(std::uint32_t id) {
    return id == certstore::CERT_KEY_PROV_INFO_PROP_ID || id == certstore::CERT_SHA1_HASH_PROP_ID ||
           id == certstore::CERT_ENHKEY_USAGE_PROP_ID ||
           id == certstore::CERT_FRIENDLY_NAME_PROP_ID;
}

} // namespace

// Gives the offset at which new elements can go without landing between pending properties and the
// certificate they wait for, or nullopt when the header differs or an element runs past the end.
std::optional<std::size_t> insertionPoint(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kHeader || std::memcmp(bytes.data(), kHeader, sizeof kHeader) != 0)
        return std::nullopt;
    // Walks the elements as the store reader does.
    std::size_t pos = sizeof kHeader;
    std::size_t insertAt = pos;
    bool waiting = false;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < kElementHeaderSize)
            return std::nullopt;
        const std::uint32_t id = readLe32(&bytes[pos]);
        const std::uint32_t length = readLe32(&bytes[pos + 8]);
        // New elements land before the end marker; any bytes after it are not walked.
        if (id == 0 && length == 0)
            break; // the end marker
        pos += kElementHeaderSize;
        // Compared as a subtraction so that a huge length cannot overflow pos.
        if (length > bytes.size() - pos)
            return std::nullopt;
        pos += length;
        // A certificate, CRL or CTL element takes any waiting properties, which closes the group.
        if (id == certstore::CERT_CERT_PROP_ID || id == certstore::CERT_CRL_PROP_ID ||
            id == certstore::CERT_CTL_PROP_ID)
            waiting = false;
        else if (waitsForCertificate(id))
            waiting = true;
        // While properties wait, insertAt stays before the first of them: header 8, a 32-byte hash
        // property, then a 512-byte certificate give insertAt 8 after the property and 552 after
        // the certificate.
        if (!waiting)
            insertAt = pos;
    }
    return insertAt;
}

StoreImage::StoreImage(Bytes bytes, const certstore::Store& store)
    : m_original(std::move(bytes)), m_insertAt(insertionPoint(m_original)) {
    // Without an insertion point the image is rebuilt whole, so the parsed certificates are kept
    // in the order the file holds them.
    if (!m_insertAt) {
        // The reader enumerates the last certificate of a file first.
        for (auto it = store.certificates().rbegin(); it != store.certificates().rend(); ++it)
            m_fileOrder.emplace_back(it->encoded().begin(), it->encoded().end());
    }
}

Bytes StoreImage::withCertificates(const std::vector<std::span<const std::uint8_t>>& added) const {
    StoreWriter writer;
    // The rebuilt image gets only certificates: the old ones, then the added ones.
    if (!m_insertAt) {
        for (const auto& der : m_fileOrder)
            writer.addCertificate(der);
        for (const auto& der : added)
            writer.addCertificate(der);
        return writer.bytes();
    }
    for (const auto& der : added)
        writer.addCertificate(der);
    // The writer's bytes are a header, the new elements and no end marker.
    const Bytes elements = writer.bytes(false);
    Bytes out;
    // The writer's own header is dropped, so its bytes are not counted.
    out.reserve(m_original.size() + elements.size() - sizeof kHeader);
    out.insert(out.end(), m_original.begin(),
               m_original.begin() + static_cast<std::ptrdiff_t>(*m_insertAt));
    out.insert(out.end(), elements.begin() + sizeof kHeader, elements.end());
    // The rest of the original, end marker included, follows the new elements unchanged.
    out.insert(out.end(), m_original.begin() + static_cast<std::ptrdiff_t>(*m_insertAt),
               m_original.end());
    return out;
}

} // namespace kvx::storetool
