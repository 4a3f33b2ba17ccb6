// SPDX-License-Identifier: Apache-2.0
#include "kvx/text/code_set.h"

#include <cerrno>
#include <langinfo.h>
#include <memory>

#include <iconv.h>

namespace kvx::text {
namespace {

// Marks a byte that starts no valid UTF-8 sequence while converting; never a code point.
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool isUtf8Name(std::string name) {
    for (auto& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF-8" || name == "UTF8";
}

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
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, cp = b & 0x07, min = 0x10000;
        }
        bool ok = length > 0 && end - p >= length;
        for (int i = 1; ok && i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            sink(cp);
            p += length;
        } else {
            sink(invalid);
            ++p;
        }
    }
}

bool isValidCodePoint(char32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

struct IconvClose {
    void operator()(iconv_t cd) const noexcept { iconv_close(cd); }
};
using IconvPtr = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

// Converts code points one by one so that each one the code set lacks becomes one '?'.
std::string convertCodePoints(const std::string& codeSet, const auto& forEachCodePoint) {
    std::string out;
    iconv_t raw = iconv_open(codeSet.c_str(), "UTF-8");
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        // Unknown code set: ASCII.
        forEachCodePoint([&out](char32_t cp) { out.push_back(cp < 0x80 ? char(cp) : '?'); });
        return out;
    }
    IconvPtr cd(raw);
    std::string one;
    char buffer[32];
    forEachCodePoint([&](char32_t cp) {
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
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            out.push_back('?');
            return;
        }
        out.append(buffer, outPtr);
    });
    // Return a stateful code set to its initial shift state.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
        out.append(buffer, outPtr);
    return out;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

CodeSet::CodeSet(std::string name) : m_name(std::move(name)), m_isUtf8(isUtf8Name(m_name)) {}

CodeSet CodeSet::fromCurrentLocale() {
    const char* name = nl_langinfo(CODESET);
    return CodeSet(name && *name ? name : "ANSI_X3.4-1968");
}

std::string CodeSet::fromUtf8(std::string_view utf8) const {
    if (m_isUtf8) {
        std::string out;
        out.reserve(utf8.size());
        decodeInto(utf8, kInvalid, [&out](char32_t cp) {
            if (cp == kInvalid)
                out.push_back('?');
            else
                appendUtf8(out, cp);
        });
        return out;
    }
    if (isAscii(utf8))
        return std::string(utf8);
    return convertCodePoints(m_name, [utf8](auto&& sink) { decodeInto(utf8, kInvalid, sink); });
}

std::string CodeSet::fromCodePoints(std::u32string_view codePoints) const {
    if (m_isUtf8) {
        std::string out;
        out.reserve(codePoints.size());
        for (char32_t cp : codePoints) {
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

bool CodeSet::holdsC1AsBytes() const {
    if (m_c1AsBytes < 0) {
        // A code set that turns U+0085 into the byte 0x85 has the C1 controls at 0x80..0x9F.
        const std::string nextLine = m_isUtf8 ? std::string() : fromCodePoints(U"\u0085");
        m_c1AsBytes = nextLine == "\x85" ? 1 : 0;
    }
    return m_c1AsBytes == 1;
}

std::string CodeSet::withoutControls(std::string_view text) const {
    std::string out(text);
    if (m_isUtf8) {
        out.resize(replaceUtf8Controls(out.data(), out.size()));
        return out;
    }
    // In every other code set of this platform the bytes below 0x20 and 0x7F are the C0
    // controls and DEL, never part of a multi-byte character.
    const bool c1 = holdsC1AsBytes();
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (c1 && byte >= 0x80 && byte <= 0x9F))
            c = '?';
    }
    return out;
}

std::size_t replaceUtf8Controls(char* text, std::size_t size) noexcept {
    std::size_t to = 0;
    for (std::size_t from = 0; from < size; ++from) {
        const auto byte = static_cast<unsigned char>(text[from]);
        const bool c1 = byte == 0xC2 && from + 1 < size &&
                        static_cast<unsigned char>(text[from + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[from + 1]) <= 0x9F;
        if (c1) {
            ++from;
            text[to++] = '?';
        } else {
            text[to++] = byte < 0x20 || byte == 0x7F ? '?' : text[from];
        }
    }
    return to;
}

void appendUtf8(std::string& out, char32_t cp) {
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
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    decodeInto(utf8, 0xFFFD, [&out](char32_t cp) { out.push_back(cp); });
    return out;
}

} // namespace kvx::text
