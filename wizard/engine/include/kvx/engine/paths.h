// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

namespace kvx::engine {

/// The directory part of a path with its trailing "/" ("" when the path has no "/").
inline QString DirectoryWithSlash(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace kvx::engine
