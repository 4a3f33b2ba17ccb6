// SPDX-License-Identifier: Apache-2.0
#pragma once

// Helpers shared by the sources of this library only.

#include <cstdint>
#include <optional>
#include <string>

#include <openssl/asn1.h>

#include "kvx/certstore/store.h"

namespace kvx::certstore::detail {

/// UtcTime of a certificate time; nullopt when the time text is not a valid time.
std::optional<UtcTime> utcTimeFromAsn1(const ASN1_TIME* time);

/// Dotted form of an object identifier, whole however long.
std::string oidText(const ASN1_OBJECT* object);

} // namespace kvx::certstore::detail
