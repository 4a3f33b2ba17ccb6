// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <sys/stat.h>

#include "kvx/storetool/cert_files.h"

namespace kvx::storetool {

/// A store file read whole, or why it was not.
struct StoreFileRead {
    enum class Status { Read, NotFound, Empty, NotRegularFile, SystemError };
    Status status = Status::Read;
    int error = 0; // the errno value of a SystemError
    Bytes bytes;
    struct stat file {}; // of the file read
};

/// Reads a store file as kvxchain does: through a link, without blocking (a FIFO cannot hang
/// it), from one descriptor. A directory is a SystemError with EISDIR.
StoreFileRead readStoreFile(const std::string& path);

/// Writes `bytes` as the new file `path`, all or nothing: a temporary file beside it, synced,
/// then linked under its name, which is never taken from an existing file or link. `mode`: its
/// permission bits. On failure nothing is left behind and `reason` says why.
bool writeNewStoreFile(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                       std::string& reason);

/// Replaces the store file `path`, which was read as `original` (its bytes and status), with
/// `bytes`, all or nothing, and keeps the original file as `path`.bak, or .bak.1, .bak.2, ...
/// when those names are taken (no backup is ever overwritten). The new file gets the original's
/// mode and, where the system allows, its owner and group. Refused when `path` is a symbolic
/// link now or is no longer the file that was read. On success `backup` is the backup's name;
/// on failure the original is untouched, nothing is left behind and `reason` says why.
bool replaceStoreFile(const std::string& path, const StoreFileRead& original,
                      std::span<const std::uint8_t> bytes, std::string& backup,
                      std::string& reason);

} // namespace kvx::storetool
