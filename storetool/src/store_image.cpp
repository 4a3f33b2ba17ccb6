// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/store_image.h"

#include <algorithm>
#include <cstring>

#include "kvx/certstore/serialized_store.h"

namespace kvx::storetool {
using certstore::serialized::kElementHeaderSize;
using certstore::serialized::kHeader;
using certstore::serialized::readLe32;

// Gives the byte offset where new certificate elements can be spliced into a serialized store, or
// nullopt if the header differs or an element runs past the end. The offset is the end of the last
// element that leaves no property waiting for a following certificate. For example, with header,
// kept property P, certificate C and kept property Q, the result is the end of C, so Q stays ahead
// of whatever followed it.
std::optional<std::size_t> insertionPoint(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kHeader || std::memcmp(bytes.data(), kHeader, sizeof kHeader) != 0)
        return std::nullopt;
    // Walks the elements as the store reader does.
    std::size_t pos = sizeof kHeader;
    std::size_t insertAt = pos;
    bool waiting = false;
    while (pos < bytes.size()) {
        // A trailing fragment shorter than an element header makes the whole image unusable for
        // splicing.
        if (bytes.size() - pos < kElementHeaderSize)
            return std::nullopt;
        const std::uint32_t id = readLe32(&bytes[pos]);
        const std::uint32_t length = readLe32(&bytes[pos + 8]);
        // Stopping here leaves insertAt ahead of the end marker, so spliced elements stay before
        // it.
        if (id == 0 && length == 0)
            break; // the end marker
        pos += kElementHeaderSize;
        // Compared with the bytes remaining rather than pos + length, so a huge length cannot wrap
        // the sum.
        if (length > bytes.size() - pos)
            return std::nullopt;
        pos += length;
        if (id == certstore::CERT_CERT_PROP_ID || id == certstore::CERT_CRL_PROP_ID ||
            id == certstore::CERT_CTL_PROP_ID)
            waiting = false;
        else if (certstore::serialized::keptForNextCertificate(id))
            waiting = true;
        // Ids that are neither certificates, CRLs, CTLs nor kept properties leave waiting as it
        // was.
        if (!waiting)
            insertAt = pos;
    }
    return insertAt;
}

// Only when no insertion point was found are the certificates copied, reversed from enumeration
// order, so that a full rewrite lists them in the file's order.
StoreImage::StoreImage(std::shared_ptr<const Bytes> bytes, const certstore::Store& store)
    : m_original(std::move(bytes)), m_insertAt(insertionPoint(*m_original)) {
    if (!m_insertAt) {
        // The reader enumerates the last certificate of a file first.
        for (auto it = store.certificates().rbegin(); it != store.certificates().rend(); ++it)
            m_fileOrder.emplace_back(it->encoded().begin(), it->encoded().end());
    }
}

Bytes StoreImage::withCertificates(const std::vector<std::span<const std::uint8_t>>& added) const {
    certstore::StoreWriter writer;
    // Without an insertion point the store is rebuilt from the remembered certificates followed by
    // the added ones; the original bytes are not used.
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
    // The writer's header is dropped, so its size comes off the total.
    out.reserve(m_original->size() + elements.size() - sizeof kHeader);
    out.insert(out.end(), m_original->begin(),
               m_original->begin() + static_cast<std::ptrdiff_t>(*m_insertAt));
    out.insert(out.end(), elements.begin() + sizeof kHeader, elements.end());
    out.insert(out.end(), m_original->begin() + static_cast<std::ptrdiff_t>(*m_insertAt),
               m_original->end());
    return out;
}

} // namespace kvx::storetool
