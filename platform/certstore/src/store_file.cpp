// SPDX-License-Identifier: Apache-2.0
#include "kvx/certstore/store_file.h"

#include <cerrno>

#include <fcntl.h>

namespace kvx::certstore {

OpenedStoreFile openStoreFile(const std::string& path) {
    OpenedStoreFile opened;
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        opened.status = OpenedStoreFile::Status::NotFound;
        return opened;
    }
    opened.fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!opened.fd) {
        opened.status = OpenedStoreFile::Status::OpenFailed;
        opened.error = errno;
        return opened;
    }
    if (::fstat(opened.fd.get(), &opened.file) != 0) {
        opened.status = OpenedStoreFile::Status::StatusFailed;
        opened.error = errno;
        return opened;
    }
    if (S_ISDIR(opened.file.st_mode)) {
        // A directory opens for reading here, but it is no file: fail as opening it would.
        opened.fd.reset();
        opened.status = OpenedStoreFile::Status::OpenFailed;
        opened.error = EISDIR;
    }
    return opened;
}

} // namespace kvx::certstore
