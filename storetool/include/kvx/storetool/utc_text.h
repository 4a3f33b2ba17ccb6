// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>
#include <string>

#include "kvx/certstore/store.h"

namespace kvx::storetool {

/// "2026-12-31 23:59:59": the calendar fields of a UTC moment, as kvxstore writes times.
inline std::string utcText(const certstore::UtcTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

} // namespace kvx::storetool
