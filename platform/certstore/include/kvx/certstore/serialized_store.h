// SPDX-License-Identifier: Apache-2.0
#pragma once

// The framing of a serialized store: a header, then elements of an id, an encoding type and a
// length (little-endian 32-bit words) followed by that many bytes; an element of id 0 and
// length 0 ends it. Shared by the store reader and the tools that write stores, so that both
// read a file alike.

#include <cstddef>
#include <cstdint>

#include "kvx/certstore/store.h"

namespace kvx::certstore::serialized {

inline constexpr std::uint8_t kHeader[8] = {0, 0, 0, 0, 'C', 'E', 'R', 'T'};
inline constexpr std::size_t kElementHeaderSize = 12;

inline std::uint32_t readLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

/// The properties the reader keeps for the certificate element that follows them, ascending; it
/// passes over any other.
inline constexpr std::uint32_t kKeptProperties[] = {
    CERT_KEY_PROV_INFO_PROP_ID, CERT_SHA1_HASH_PROP_ID, CERT_ENHKEY_USAGE_PROP_ID,
    CERT_FRIENDLY_NAME_PROP_ID};

inline constexpr bool keptForNextCertificate(std::uint32_t id) {
    return id == CERT_KEY_PROV_INFO_PROP_ID || id == CERT_SHA1_HASH_PROP_ID ||
           id == CERT_ENHKEY_USAGE_PROP_ID || id == CERT_FRIENDLY_NAME_PROP_ID;
}

} // namespace kvx::certstore::serialized
