// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/posix/unique_fd.h"

#include <QString>

namespace kvx::engine {

/// Name of the lock file in the data directory, beside the list file it guards.
inline constexpr char16_t kRunLockFileName[] = u"KVXPREPW.lst.lock";

/// Keeps a second wizard off a data directory while one runs there: an exclusive advisory lock
/// (flock) on the data directory's lock file, held until the object is destroyed.
///
/// The lock is on a file of its own. The list file cannot carry it: it is replaced by a rename on
/// every write, so a lock on it would be left on the old file while the next wizard locks the new
/// one. The lock file is created when missing and never removed (removing it could let two
/// wizards lock two different files of that name); it stays empty, and the transfer step, which
/// reads only the list file, never sees it.
class CRunLock {
public:
    enum class Result {
        Acquired,
        /// Another process holds the lock: another wizard runs on this data directory.
        HeldByAnother,
        /// The lock file cannot be opened or locked (for instance a data directory in which the
        /// file may not be created); the run goes on without the lock.
        Unavailable,
    };

    /// Locks `path` without waiting, creating the file when missing unless `create` is false
    /// (a missing file is then Unavailable). On Unavailable, `reason` says why.
    Result Acquire(const QString& path, QString& reason, bool create = true);

private:
    posix::UniqueFd m_file;
};

} // namespace kvx::engine
