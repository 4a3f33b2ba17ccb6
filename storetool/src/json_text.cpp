// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/json_text.h"

#include <cstdio>

#include "kvx/text/code_set.h"

namespace kvx::storetool {

std::string jsonString(std::string_view text) {
    static const text::CodeSet utf8("UTF-8");
    const std::string valid = utf8.fromUtf8(text);
    std::string out = "\"";
    for (const char c : valid) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace kvx::storetool
