// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"

namespace kvx::storetool {

using certstore::Bytes;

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
