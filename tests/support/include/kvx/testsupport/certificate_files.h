// SPDX-License-Identifier: Apache-2.0
#pragma once

// Certificate files in the forms kvxstore reads: PEM and PKCS#7 messages.

#include <span>
#include <string>
#include <vector>

#include "kvx/certstore/store_writer.h"

namespace kvx::testsupport {

using certstore::Bytes;

/// A degenerate PKCS#7 signed-data message holding `certificates` (DER each), as DER or PEM.
Bytes pkcs7Der(const std::vector<Bytes>& certificates);
std::string pkcs7Pem(const std::vector<Bytes>& certificates);
/// One certificate (DER) as PEM text.
std::string certificatePem(std::span<const std::uint8_t> der);

} // namespace kvx::testsupport
