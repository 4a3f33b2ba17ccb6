// SPDX-License-Identifier: Apache-2.0
#pragma once

// Writes a whole buffer with write(2) or pwrite(2). Uses nothing but those calls and errno, so
// that a signal handler may call it too.

#include <cerrno>
#include <cstddef>

#include <sys/types.h>
#include <unistd.h>

namespace kvx::posix {
namespace detail {

// Calls `write(next, left)` until every byte is taken, again after an interruption.
template <typename Write>
bool writeEveryByte(const void* bytes, std::size_t size, Write write) noexcept {
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t done = write(next, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            return false;
        }
        next += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace detail

/// Writes all `size` bytes to `fd`, retrying after an interruption. False, with errno set (EIO
/// where the descriptor took no byte without saying why), when the descriptor refuses them.
inline bool writeAll(int fd, const void* bytes, std::size_t size) noexcept {
    return detail::writeEveryByte(
        bytes, size, [fd](const char* next, std::size_t left) { return ::write(fd, next, left); });
}

/// The same at `offset`, leaving the descriptor's own offset where it is.
inline bool writeAllAt(int fd, const void* bytes, std::size_t size, off_t offset) noexcept {
    return detail::writeEveryByte(bytes, size, [fd, &offset](const char* next, std::size_t left) {
        const ssize_t done = ::pwrite(fd, next, left, offset);
        if (done > 0)
            offset += done;
        return done;
    });
}

} // namespace kvx::posix
