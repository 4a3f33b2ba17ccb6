// SPDX-License-Identifier: Apache-2.0
#pragma once

// Opening a store file as the checker opens it; the store tool opens the files it rewrites the
// same way, so that both agree on what a store file is.

#include <string>

#include <sys/stat.h>

#include "kvx/posix/unique_fd.h"

namespace kvx::certstore {

/// A store file opened for reading, or why it was not.
struct OpenedStoreFile {
    enum class Status {
        Opened,
        NotFound,     // no such name, or a path through something that is no directory
        OpenFailed,   // `error` says why; a directory fails with EISDIR
        StatusFailed, // opened, but its status could not be read; `error` says why
    };
    Status status = Status::Opened;
    int error = 0;
    /// Open while Opened or StatusFailed.
    posix::UniqueFd fd;
    /// Of the file opened, when Opened.
    struct stat file {};
};

/// Opens `path` read-only through a link, from one descriptor only (the name may be swapped for
/// something else while the file is read), and without blocking, so that a FIFO named like a
/// store cannot hang the reader.
OpenedStoreFile openStoreFile(const std::string& path);

} // namespace kvx::certstore
