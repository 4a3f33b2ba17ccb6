// SPDX-License-Identifier: Apache-2.0
#pragma once

// Upper-case hexadecimal text of bytes and numbers.

#include <cstdint>
#include <span>
#include <string>

namespace kvx::text {

/// Appends the two upper-case hexadecimal digits of one byte.
inline void appendHexByte(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
}

/// Two upper-case hexadecimal digits per byte, in the order given, without separators.
inline std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes)
        appendHexByte(out, byte);
    return out;
}

/// Eight upper-case hexadecimal digits ("%08X").
inline std::string hex8(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        appendHexByte(out, static_cast<std::uint8_t>(value >> shift));
    return out;
}

} // namespace kvx::text
