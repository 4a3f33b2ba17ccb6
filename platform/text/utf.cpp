// SPDX-License-Identifier: Apache-2.0
#include "kvx/text/utf.h"

namespace kvx::text {
namespace {

// Reads `width` bytes starting at `at` as one number, most significant byte first. For
// little-endian it walks from the last byte back, so bytes 34 12 give 0x1234. The caller must keep
// at + width within the span.
char32_t unitAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width,
                ByteOrder order) {
    char32_t unit = 0;
    for (std::size_t k = 0; k < width; ++k) {
        const std::size_t index = order == ByteOrder::BigEndian ? at + k : at + width - 1 - k;
        unit = (unit << 8) | bytes[index];
    }
    return unit;
}

// Writes only the low 16 bits of `unit`.
void putUnit(std::vector<std::uint8_t>& out, char32_t unit, ByteOrder order) {
    const auto high = static_cast<std::uint8_t>(unit >> 8);
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    if (order == ByteOrder::BigEndian) {
        out.push_back(high);
        out.push_back(low);
    } else {
        out.push_back(low);
        out.push_back(high);
    }
}

} // namespace

void appendUtf8(std::string& out, char32_t cp) {
    // Replacing invalid values first means each branch below encodes a scalar value.
    if (!isValidCodePoint(cp))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // For example, U+1F600 gives F0 9F 98 80.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string toUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints)
        appendUtf8(out, cp);
    return out;
}

std::u32string decodeUtf16(std::span<const std::uint8_t> bytes, ByteOrder order, bool stopAtZero) {
    std::u32string out;
    // The extra 1 leaves room for a trailing kNoCharacter.
    out.reserve(bytes.size() / 2 + 1);
    std::size_t i = 0;
    for (; i + 2 <= bytes.size(); i += 2) {
        const char32_t unit = unitAt(bytes, i, 2, order);
        // Zero is tested only on whole units.
        if (unit == 0 && stopAtZero)
            return out;
        // A high surrogate is paired only when a whole next unit exists and is a low surrogate.
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 4 <= bytes.size()) {
            const char32_t low = unitAt(bytes, i + 2, 2, order);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate is kept as its value; later conversions write '?' or U+FFFD for
        // it.
        out.push_back(unit);
    }
    // An odd trailing byte gives one kNoCharacter.
    if (i < bytes.size())
        out.push_back(kNoCharacter);
    return out;
}

std::u32string decodeUcs4(std::span<const std::uint8_t> bytes, ByteOrder order) {
    std::u32string out;
    out.reserve(bytes.size() / 4 + 1);
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4)
        out.push_back(unitAt(bytes, i, 4, order));
    if (i < bytes.size())
        out.push_back(kNoCharacter);
    return out;
}

void appendUtf16(std::vector<std::uint8_t>& out, char32_t cp, ByteOrder order) {
    // For example, U+1F600 minus 0x10000 is 0xF600, which splits into D83D and DE00.
    if (cp > 0xFFFF && cp <= 0x10FFFF) {
        putUnit(out, 0xD800 + ((cp - 0x10000) >> 10), order);
        putUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), order);
    } else {
        // Values above U+10FFFF become U+FFFD. A surrogate value is written as its own unit.
        putUnit(out, cp > 0x10FFFF ? 0xFFFD : cp, order);
    }
}

} // namespace kvx::text
