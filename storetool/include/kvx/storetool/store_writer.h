// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/certstore/store.h"

namespace kvx::storetool {

using Bytes = std::vector<std::uint8_t>;

/// Builds the bytes of a serialized certificate store: the header, then for each certificate
/// its property elements and its certificate element, in the order added, then the end marker.
class StoreWriter {
public:
    /// Adds a certificate (DER). A personal certificate gets a key provider info property; a
    /// friendly name (UTF-8) becomes the friendly name property, UTF-16LE and zero-terminated.
    StoreWriter& addCertificate(std::span<const std::uint8_t> der, bool personal = false,
                                std::optional<std::string> friendlyName = std::nullopt);
    /// Appends one element as given: id, encoding type, the data's length, the data.
    StoreWriter& addElement(std::uint32_t id, std::span<const std::uint8_t> data,
                            std::uint32_t encodingType = 1);
    /// Appends bytes as they are, for stores that are broken on purpose.
    StoreWriter& addRaw(std::span<const std::uint8_t> bytes);

    /// The whole store; without the end marker when `endMarker` is false.
    Bytes bytes(bool endMarker = true) const;

private:
    Bytes m_body;
};

/// A plausible key provider info property value naming `containerName`.
Bytes keyProviderInfo(std::string_view containerName);
/// Text as UTF-16LE with a terminating zero, as the friendly name property holds it.
Bytes utf16leZ(std::string_view utf8);

/// A degenerate PKCS#7 signed-data message holding `certificates` (DER each), as DER or PEM.
Bytes pkcs7Der(const std::vector<Bytes>& certificates);
std::string pkcs7Pem(const std::vector<Bytes>& certificates);
/// One certificate (DER) as PEM text.
std::string certificatePem(std::span<const std::uint8_t> der);

/// The certificates of a certificate file, in file order, each encoding once: DER (one
/// certificate, or a PKCS#7 signed-data message), or PEM text whose CERTIFICATE, TRUSTED
/// CERTIFICATE and PKCS7 blocks are read in order (other blocks, such as keys, are passed over).
/// Each is read back by the store reader, so a store written with them opens again. On failure
/// returns nullopt and sets `error` to a readable reason.
std::optional<std::vector<certstore::Certificate>>
readCertificateFile(std::span<const std::uint8_t> fileBytes, std::string& error);
/// The same as encodings; an empty list on failure.
std::vector<Bytes> readCertificates(std::span<const std::uint8_t> fileBytes, std::string& error);

} // namespace kvx::storetool
