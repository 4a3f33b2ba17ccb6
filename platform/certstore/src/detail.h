// SPDX-License-Identifier: Apache-2.0
#pragma once

// Helpers shared by the sources of this library, and by the fuzzers that hold its certificate
// decoding against OpenSSL's.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <openssl/asn1.h>

#include "kvx/certstore/store.h"

namespace kvx::certstore::detail {

/// UtcTime of a certificate time; nullopt when the time text is not a valid time.
std::optional<UtcTime> utcTimeFromAsn1(const ASN1_TIME* time);

/// Dotted form of an object identifier, whole however long.
std::string oidText(const ASN1_OBJECT* object);

/// One DER element: its tag, where its content starts and how long it is.
struct Element {
    std::uint8_t tag = 0;
    std::size_t start = 0;
    std::size_t content = 0;
    std::size_t length = 0;
    std::size_t end() const { return content + length; }
};

/// The element at `pos`, which must end by `limit`; nullopt when it does not (or has a
/// multi-byte tag or a length of more than four bytes).
std::optional<Element> elementAt(std::span<const std::uint8_t> der, std::size_t pos,
                                 std::size_t limit);

/// Whether `der` is exactly one certificate, as OpenSSL's certificate decoder reads one but with
/// the public key left an algorithm and a bit string: every field's structure, the names'
/// strings and the times decode, nothing follows, and the validity bounds are valid times.
/// May leave entries on the OpenSSL error queue.
bool decodesAsCertificate(std::span<const std::uint8_t> der);

/// Where the fields of an encoded certificate lie; nullopt when the structure is not there.
std::optional<Certificate::Layout> certificateLayout(std::span<const std::uint8_t> der);

/// OpenSSL refuses VisibleString, GeneralString, GraphicString and VideotexString in names,
/// though they are valid there. Their values are rendered byte for byte like a TeletexString's,
/// so a copy made for parsing gets that tag instead. Works on a whole certificate or on one
/// encoded name; returns whether anything changed.
bool retagEightBitNameValues(std::vector<std::uint8_t>& der, bool wholeCertificate);

/// OpenSSL also refuses a serial number encoded with redundant leading octets (00 before a
/// byte below 80, FF before one from 80), which other readers take. Rewrites a whole
/// certificate's copy with the minimal serial; returns whether anything changed.
bool stripSerialPadding(std::vector<std::uint8_t>& der);

/// Both rewrites above on a copy meant only for parsing with OpenSSL.
inline bool adaptForOpenSsl(std::vector<std::uint8_t>& der) {
    const bool retagged = retagEightBitNameValues(der, true);
    const bool stripped = stripSerialPadding(der);
    return retagged || stripped;
}

} // namespace kvx::certstore::detail
