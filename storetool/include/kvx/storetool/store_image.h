// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/storetool/cert_files.h"

namespace kvx::storetool {

/// Where certificate elements can be added to a serialized store: after the last element that
/// leaves no property waiting for its certificate, so that neither the properties of a store's
/// last certificate nor any that belong to none are taken over by an added one. nullopt when
/// the bytes are no complete serialized store.
std::optional<std::size_t> insertionPoint(std::span<const std::uint8_t> serializedStore);

/// A store file as it was read, and the same store with certificates added to it.
class StoreImage {
public:
    /// `bytes` is the file's content, `store` what the store reader made of it.
    StoreImage(std::shared_ptr<const Bytes> bytes, const certstore::Store& store);
    StoreImage(Bytes bytes, const certstore::Store& store)
        : StoreImage(std::make_shared<const Bytes>(std::move(bytes)), store) {}

    /// A serialized store; otherwise a PKCS#7 message or a single certificate.
    bool serialized() const { return m_insertAt.has_value(); }
    const Bytes& original() const { return *m_original; }

    /// The store with `added` (encoded certificates) as certificate elements, in that order. A
    /// serialized store keeps every byte of the original in place around them (certificates,
    /// properties, CRLs, CTLs, the end marker, anything after it). Another form becomes a
    /// serialized store of its certificates, enumerating as before, followed by the added ones.
    Bytes withCertificates(const std::vector<std::span<const std::uint8_t>>& added) const;

private:
    std::shared_ptr<const Bytes> m_original; // as read, shared with the store read from it
    std::optional<std::size_t> m_insertAt;
    std::vector<Bytes> m_fileOrder; // the certificates of another form, in file order
};

} // namespace kvx::storetool
