// SPDX-License-Identifier: Apache-2.0
#include "kvx/text/code_set.h"

#include <cerrno>
#include <langinfo.h>
#include <memory>

#include <iconv.h>

namespace kvx::text {
namespace {

// Marks a byte that starts no valid UTF-8 sequence while converting.
constexpr char32_t kInvalid = kNoCharacter;

// Takes the name by value so it can fold ASCII letters to upper case in place; "utf-8" and "Utf8"
// therefore match, but any other spelling does not.
bool isUtf8Name(std::string name) {
    for (auto& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF-8" || name == "UTF8";
}

// Calls `sink` once per decoded code point. On a bad lead byte or a bad sequence it passes
// `invalid` and moves on by one byte. For example, a truncated "E2 82" at the end gives two marks:
// E2 fails the length check, then 82 is no lead byte.
template <typename Sink> void decodeInto(std::string_view utf8, char32_t invalid, Sink&& sink) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            sink(b);
            ++p;
            continue;
        }
        int length = 0;
        char32_t cp = 0, min = 0;
        // Lead bytes C0 and C1 are left out because they could only encode values below 0x80.
        // Bytes F5..FF and bare continuation bytes leave `length` at 0, which fails below.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, cp = b & 0x07, min = 0x10000;
        }
        // The length check runs before any p[i] is read, so a sequence cut off at the end never
        // reads past `end`.
        bool ok = length > 0 && end - p >= length;
        for (int i = 1; ok && i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i] & 0x3F);
        }
        // `min` rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. The other
        // checks reject values above U+10FFFF (F4 90 80 80) and surrogates (ED A0 80 is U+D800).
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            sink(cp);
            p += length;
        } else {
            // Only the lead byte is consumed, so the bytes after it are examined again as possible
            // lead bytes.
            sink(invalid);
            ++p;
        }
    }
}

// Deleter that lets the unique_ptr close the iconv descriptor when the conversion returns.
struct IconvClose {
    void operator()(iconv_t cd) const noexcept { iconv_close(cd); }
};
using IconvPtr = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

// Converts code points one by one so that each one the code set lacks becomes one '?'.
std::string convertCodePoints(const std::string& codeSet, const auto& forEachCodePoint) {
    std::string out;
    // iconv_open takes the target first. A return of (iconv_t)-1 means the pair is not supported.
    iconv_t raw = iconv_open(codeSet.c_str(), "UTF-8");
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        // Unknown code set: ASCII.
        forEachCodePoint([&out](char32_t cp) { out.push_back(cp < 0x80 ? char(cp) : '?'); });
        return out;
    }
    IconvPtr cd(raw);
    std::string one;
    // One character's output goes into `buffer`. If it does not fit, iconv fails with E2BIG, and
    // that character becomes '?'.
    char buffer[32];
    forEachCodePoint([&](char32_t cp) {
        // kInvalid and other non-scalar values skip iconv. Without this, appendUtf8 would turn
        // them into U+FFFD and hand that to the code set.
        if (!isValidCodePoint(cp)) {
            out.push_back('?');
            return;
        }
        one.clear();
        appendUtf8(one, cp);
        char* in = one.data();
        std::size_t inLeft = one.size();
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        // Converting one character per call makes a character the code set lacks fail alone.
        // `inLeft != 0` also catches input that was only partly consumed.
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            // Resets the conversion state, so the next character starts from the initial shift
            // state.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            out.push_back('?');
            return;
        }
        out.append(buffer, outPtr);
    });
    // Return a stateful code set to its initial shift state.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // Calling with no input makes a stateful encoder write the sequence back to its initial state.
    // If this fails, nothing is appended.
    if (iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
        out.append(buffer, outPtr);
    return out;
}

bool isControlByte(unsigned char byte) {
    // Counts tab, newline and carriage return as controls too.
    return byte < 0x20 || byte == 0x7F;
}

bool isAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

// m_isUtf8 is computed from m_name, so this depends on m_name being declared before m_isUtf8 in
// the class.
CodeSet::CodeSet(std::string name) : m_name(std::move(name)), m_isUtf8(isUtf8Name(m_name)) {}

CodeSet CodeSet::fromCurrentLocale() {
    const char* name = nl_langinfo(CODESET);
    // An empty or null answer falls back to the ASCII code set's name.
    return CodeSet(name && *name ? name : "ANSI_X3.4-1968");
}

std::string CodeSet::fromUtf8(std::string_view utf8) const {
    if (m_isUtf8) {
        std::string out;
        out.reserve(utf8.size());
        // Re-encoding drops invalid UTF-8: each bad byte becomes one '?'.
        decodeInto(utf8, kInvalid, [&out](char32_t cp) {
            if (cp == kInvalid)
                out.push_back('?');
            else
                appendUtf8(out, cp);
        });
        return out;
    }
    // Pure ASCII is returned unchanged, without opening iconv.
    if (isAscii(utf8))
        return std::string(utf8);
    // decodeInto passes kInvalid for bad bytes, and convertCodePoints turns that into '?', because
    // it is no valid code point.
    return convertCodePoints(m_name, [utf8](auto&& sink) { decodeInto(utf8, kInvalid, sink); });
}

std::string CodeSet::fromCodePoints(std::u32string_view codePoints) const {
    if (m_isUtf8) {
        std::string out;
        out.reserve(codePoints.size());
        for (char32_t cp : codePoints) {
            // A value that is no character becomes '?' here, not the U+FFFD that appendUtf8 would
            // write.
            if (isValidCodePoint(cp))
                appendUtf8(out, cp);
            else
                out.push_back('?');
        }
        return out;
    }
    return convertCodePoints(m_name, [codePoints](auto&& sink) {
        for (char32_t cp : codePoints)
            sink(cp);
    });
}

std::string CodeSet::withoutControls(std::string_view text) const {
    std::string out(text);
    if (m_isUtf8) {
        // A C1 control takes two bytes but becomes one '?', so the text can shrink.
        out.resize(replaceUtf8Controls(out.data(), out.size()));
        return out;
    }
    // In the code sets of this platform's locales a byte below 0x20 or 0x7F is always a C0
    // control or DEL, never part of a longer character.
    for (char& c : out) {
        if (isControlByte(static_cast<unsigned char>(c)))
            c = '?';
    }
    // Once C0 and DEL are gone, ASCII text can hold no C1 control.
    if (isAscii(out))
        return out;
    // C1 controls depend on the code set (a single byte in ISO 8859 and EUC, while 0x8E also
    // starts a character in EUC-JP): read character by character.
    iconv_t raw = iconv_open("UTF-32LE", m_name.c_str());
    // With an unknown code set, only C0 and DEL have been replaced.
    if (raw == reinterpret_cast<iconv_t>(-1))
        return out;
    const IconvPtr cd(raw);
    std::string result;
    result.reserve(out.size());
    char* in = out.data();
    std::size_t inLeft = out.size();
    while (inLeft > 0) {
        // With room for a single UTF-32 unit, each call converts at most one character.
        unsigned char unit[4];
        char* unitPtr = reinterpret_cast<char*>(unit);
        std::size_t unitLeft = sizeof unit;
        char* const start = in;
        iconv(cd.get(), &in, &inLeft, &unitPtr, &unitLeft);
        if (in != start && unitLeft == 0) { // one character
            // The code point is assembled little-endian, matching "UTF-32LE".
            const char32_t cp = unit[0] | char32_t(unit[1]) << 8 | char32_t(unit[2]) << 16 |
                                char32_t(unit[3]) << 24;
            // For example, ISO-8859-1 byte 0x85 is U+0085 and becomes '?'.
            if (cp >= 0x80 && cp <= 0x9F)
                result.push_back('?');
            else
                result.append(start, in);
        } else if (in != start) { // shift sequences
            result.append(start, in);
        } else {
            // A byte that starts no character of this code set stays as it is.
            result.push_back(*in++);
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return result;
}

// `to` never passes `from`, so writing in place never overwrites a byte not yet read.
std::size_t replaceUtf8Controls(char* text, std::size_t size) noexcept {
    std::size_t to = 0;
    for (std::size_t from = 0; from < size; ++from) {
        const auto byte = static_cast<unsigned char>(text[from]);
        // C1 controls are C2 80..C2 9F in UTF-8. A lone C2 as the last byte is copied unchanged.
        const bool c1 = byte == 0xC2 && from + 1 < size &&
                        static_cast<unsigned char>(text[from + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[from + 1]) <= 0x9F;
        if (c1) {
            // Both bytes are consumed for one '?'.
            ++from;
            text[to++] = '?';
        } else {
            // Any other byte is copied, including bytes that are not valid UTF-8.
            text[to++] = isControlByte(byte) ? '?' : text[from];
        }
    }
    return to;
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    // The UTF-8 byte count is an upper bound on the number of code points.
    out.reserve(utf8.size());
    decodeInto(utf8, 0xFFFD, [&out](char32_t cp) { out.push_back(cp); });
    return out;
}

} // namespace kvx::text
