// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::certstore {

using Bytes = std::vector<std::uint8_t>;

/// Builds the bytes of a serialized certificate store (kvxstore's stores, and the tests'): the
/// header, then for each certificate its property elements and its certificate element, in the
/// order added, then the end marker.
class StoreWriter {
public:
    /// Adds a certificate (DER). A personal certificate gets a key provider info property; a
    /// friendly name (UTF-8) becomes the friendly name property, UTF-16LE and zero-terminated.
    StoreWriter& addCertificate(std::span<const std::uint8_t> der, bool personal = false,
                                std::optional<std::string> friendlyName = std::nullopt);
    /// Appends one element as given: id, encoding type, the data's length, the data.
    StoreWriter& addElement(std::uint32_t id, std::span<const std::uint8_t> data,
                            std::uint32_t encodingType = 1);

    /// The whole store; without the end marker when `endMarker` is false.
    Bytes bytes(bool endMarker = true) const;

private:
    Bytes m_body;
};

/// A plausible key provider info property value naming `containerName`.
Bytes keyProviderInfo(std::string_view containerName);
/// Text as UTF-16LE with a terminating zero, as the friendly name property holds it.
Bytes utf16leZ(std::string_view utf8);

} // namespace kvx::certstore
