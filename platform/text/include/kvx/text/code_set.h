// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <string_view>

#include "kvx/text/utf.h"

namespace kvx::text {

/// The code set that text is written in: the console's and the log's code set on this
/// platform. Characters it cannot hold become '?'.
class CodeSet {
public:
    /// A code set by its iconv name ("UTF-8", "ISO-8859-1", "EUC-JP", ...). An unknown name
    /// behaves as ASCII.
    explicit CodeSet(std::string name);

    /// The code set of the current process locale: nl_langinfo(CODESET), read after the
    /// caller has run setlocale(LC_ALL, "").
    static CodeSet fromCurrentLocale();

    const std::string& name() const { return m_name; }
    bool isUtf8() const { return m_isUtf8; }

    /// Converts UTF-8 text into this code set. Invalid UTF-8 sequences and characters the code
    /// set cannot hold each become one '?'.
    std::string fromUtf8(std::string_view utf8) const;

    /// Converts Unicode code points into this code set, with the same substitution.
    std::string fromCodePoints(std::u32string_view codePoints) const;

    /// Text already in this code set with every control character (C0, DEL and C1) replaced by
    /// '?', as a character the code set cannot hold is: text taken from a certificate or a
    /// command line can then neither break a line nor reach a terminal as a control sequence.
    /// Bytes that form no character of the code set stay as they are, unless they are C0 or
    /// DEL bytes.
    std::string withoutControls(std::string_view text) const;

private:
    std::string m_name;
    bool m_isUtf8 = false;
};

/// withoutControls for UTF-8 text, in place and without allocating (safe in a signal handler):
/// C0, DEL and the two-byte forms of U+0080..U+009F each become one '?'. Returns the new size.
std::size_t replaceUtf8Controls(char* text, std::size_t size) noexcept;

} // namespace kvx::text
