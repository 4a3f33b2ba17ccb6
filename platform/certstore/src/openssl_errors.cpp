// SPDX-License-Identifier: Apache-2.0
#include <openssl/err.h>

#include "kvx/certstore/openssl_ptr.h"

namespace kvx::ossl {

// Empties this thread's OpenSSL error queue and returns the text of the earliest error, with its
// data string in parentheses when there is one. It returns an empty string when the queue was
// empty.
std::string takeErrors() {
    std::string first;
    const char* file = nullptr;
    const char* func = nullptr;
    int line = 0;
    const char* data = nullptr;
    int flags = 0;
    for (unsigned long code = ERR_get_error_all(&file, &line, &func, &data, &flags); code != 0;
         code = ERR_get_error_all(&file, &line, &func, &data, &flags)) {
        // The loop keeps popping after the first error is recorded, so that the queue ends up
        // empty.
        if (!first.empty())
            continue;
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        first = text;
        if (data && (flags & ERR_TXT_STRING) && *data)
            first += std::string(" (") + data + ")";
    }
    return first;
}

} // namespace kvx::ossl
