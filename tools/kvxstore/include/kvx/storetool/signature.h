// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <openssl/evp.h>

namespace kvx::storetool {

/// Whether `key` verifies the signature of the encoded certificate: OpenSSL checks the signature
/// over the to-be-signed part exactly as it is encoded, so certificates that OpenSSL will not
/// parse whole (name string types it refuses) are checked as well. On false, `reason` says why
/// ("its key does not verify the signature", a key of another type, an unknown algorithm).
bool keyVerifiesSignature(std::span<const std::uint8_t> certificate, EVP_PKEY* key,
                          std::string& reason);

} // namespace kvx::storetool
