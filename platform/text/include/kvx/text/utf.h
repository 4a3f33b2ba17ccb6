// SPDX-License-Identifier: Apache-2.0
#pragma once

// The Unicode coders of the project: UTF-8, UTF-16 and UCS-4, in one place.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::text {

enum class ByteOrder { BigEndian, LittleEndian };

/// Marks bytes that form no character; every conversion writes it as it writes any value that
/// is no Unicode character ('?' in a code set, U+FFFD in UTF-8).
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

/// True for a Unicode scalar value: at most U+10FFFF and no surrogate.
constexpr bool isValidCodePoint(char32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

/// Appends the UTF-8 encoding of one code point (U+FFFD for a value that is no character).
void appendUtf8(std::string& out, char32_t codePoint);
/// The UTF-8 encoding of code points, as appendUtf8 writes each.
std::string toUtf8(std::u32string_view codePoints);

/// Decodes UTF-8 into code points; an invalid sequence yields U+FFFD for each bad byte.
std::u32string decodeUtf8(std::string_view utf8);

/// Decodes UTF-16 code units: a surrogate pair is one code point, an unpaired surrogate stays
/// as its unit (no character), a byte left over at the end gives kNoCharacter. With
/// `stopAtZero` the text ends before the first zero unit.
std::u32string decodeUtf16(std::span<const std::uint8_t> bytes, ByteOrder order,
                           bool stopAtZero = false);
/// Decodes UCS-4 code units; bytes left over at the end give kNoCharacter.
std::u32string decodeUcs4(std::span<const std::uint8_t> bytes, ByteOrder order);

/// Appends one code point as UTF-16 (a surrogate pair beyond U+FFFF).
void appendUtf16(std::vector<std::uint8_t>& out, char32_t codePoint, ByteOrder order);

} // namespace kvx::text
