// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/run_lock.h"

#include "regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace kvx::engine {

// The descriptor from any earlier call is cleared first, so a failed call leaves m_file empty.
// Unavailable means the file could not be opened even read-only, or flock failed for a reason
// other than contention. HeldByAnother means another open file already holds the exclusive lock.
CRunLock::Result CRunLock::Acquire(const QString& path, QString& reason, bool create) {
    m_file.reset();
    posix::UniqueFd file = OpenRegularFile(path, create ? O_RDWR | O_CREAT : O_RDWR, reason);
    if (!file.isOpen()) {
        // Someone else's lock file that we may only read still takes a lock.
        QString readOnlyReason;
        // flock needs no write access, so a read-only descriptor can still take the exclusive
        // lock. The read-only failure text is dropped, so `reason` keeps the read-write failure.
        file = OpenRegularFile(path, O_RDONLY, readOnlyReason);
        if (!file.isOpen())
            return Result::Unavailable;
    }
    int result = 0;
    // LOCK_NB makes flock fail with EWOULDBLOCK instead of waiting. A signal that interrupts the
    // call only causes a retry.
    do {
        result = ::flock(file.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (errno == EWOULDBLOCK)
            return Result::HeldByAnother;
        reason = SystemErrorText(errno);
        return Result::Unavailable;
    }
    m_file = std::move(file);
    return Result::Acquired;
}

} // namespace kvx::engine
