// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <sys/stat.h>

#include "kvx/posix/atomic_file.h"
#include "kvx/storetool/cert_files.h"

namespace kvx::storetool {

/// A store file read whole, or why it was not.
struct StoreFileRead {
    enum class Status { Read, NotFound, Empty, NotRegularFile, SystemError };
    Status status = Status::Read;
    int error = 0; // the errno value of a SystemError
    /// Shared with the store read from them and the image completed from them.
    std::shared_ptr<const Bytes> bytes = std::make_shared<const Bytes>();
    struct stat file {}; // of the file read
};

/// Reads a store file as kvxchain does: through a link, without blocking (a FIFO cannot hang
/// it), from one descriptor. A directory is a SystemError with EISDIR.
StoreFileRead readStoreFile(const std::string& path);

/// How writeNewStoreFile makes its file.
struct NewStoreFile {
    /// The new file's permission bits; none: 0666 less the umask.
    std::optional<mode_t> mode;
    /// Whether a file or link of that name is replaced (a link itself, never what it points to);
    /// otherwise the name must be free.
    bool replace = false;
    /// The reason given when the name is taken and not to be replaced.
    std::string whenTaken = "it exists";
    /// Told of each step of the write (tests only).
    posix::WriteStepHook hook;
};

/// Writes `bytes` as the file `path`, all or nothing: a temporary file beside it, synced, then
/// placed under its name, in the directory opened once for the whole write (never reached through
/// a link in its last component). On failure nothing is left behind and `reason` says why.
bool writeNewStoreFile(const std::string& path, std::span<const std::uint8_t> bytes,
                       const NewStoreFile& how, std::string& reason);

/// Replaces the store file `path`, which was read as `original` (its bytes and status), with
/// `bytes`, all or nothing, and keeps the original file as `path`.bak, or .bak.1, .bak.2, ...
/// when those names are taken (no backup is ever overwritten). The new file gets the original's
/// mode and, where the system allows, its owner and group. Every step is taken in the store's
/// directory, opened once (never through a link in its last component). Refused when `path` is
/// a symbolic link now or is no longer the file that was read. On success `backup` is the
/// backup's name; on failure the original is untouched, nothing is left behind and `reason`
/// says why. `hook` (tests only) is told of each step.
bool replaceStoreFile(const std::string& path, const StoreFileRead& original,
                      std::span<const std::uint8_t> bytes, std::string& backup, std::string& reason,
                      const posix::WriteStepHook& hook = {});

} // namespace kvx::storetool
