// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <openssl/evp.h>

#include "kvx/certstore/openssl_ptr.h"

namespace kvx::storetool {

using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, ossl::Free<EVP_PKEY_free>>;

/// The subject public key of an encoded certificate; nullptr when it cannot be read. EC keys on
/// a named curve and RSA keys are built from their fields, as OpenSSL's general key decoder
/// costs several times a signature check; other keys are decoded by OpenSSL.
EvpPkeyPtr publicKeyOf(std::span<const std::uint8_t> certificate);

/// Whether `key` verifies the signature of the encoded certificate: OpenSSL checks the signature
/// over the to-be-signed part exactly as it is encoded, so certificates that OpenSSL will not
/// parse whole (name string types it refuses) are checked as well. On false, `reason` says why
/// ("its key does not verify the signature", a key of another type, an unknown algorithm).
bool keyVerifiesSignature(std::span<const std::uint8_t> certificate, EVP_PKEY* key,
                          std::string& reason);

/// False when the encoded certificate's two signature algorithm fields (the one inside the
/// signed part and the one beside the signature) differ, as OpenSSL compares them; such a
/// certificate never verifies there. True when they agree, or when they cannot be read (the
/// signature check then says why).
bool signatureAlgorithmsAgree(std::span<const std::uint8_t> certificate);

} // namespace kvx::storetool
