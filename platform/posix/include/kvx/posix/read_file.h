// SPDX-License-Identifier: Apache-2.0
#pragma once

// Reads a regular file whole from an open descriptor.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace kvx::posix {

enum class ReadStatus { Read, NotRegularFile, TooLarge, SystemError };

struct ReadResult {
    ReadStatus status = ReadStatus::Read;
    /// The errno value of a SystemError.
    int error = 0;
    explicit operator bool() const noexcept { return status == ReadStatus::Read; }
};

/// Reads the file open on `fd` from its current offset to its end into `bytes` (a std::string, a
/// std::vector of bytes or a QByteArray), which holds what was read even when the read fails part
/// way. Only a regular file is read, so that a device which never ends or a FIFO is refused before
/// any byte is read. The file's size is a hint only, as the file may change while it is read; more
/// than `maxSize` bytes are never read (TooLarge). Allocation failure throws std::bad_alloc.
template <typename Bytes>
ReadResult readRegularFile(int fd, Bytes& bytes,
                           std::size_t maxSize = std::numeric_limits<std::size_t>::max()) {
    bytes.clear();
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {ReadStatus::SystemError, errno};
    if (!S_ISREG(info.st_mode))
        return {ReadStatus::NotRegularFile, 0};
    const auto hint = static_cast<std::uint64_t>(info.st_size < 0 ? 0 : info.st_size);
    if (hint > maxSize)
        return {ReadStatus::TooLarge, 0};
    using Size = decltype(bytes.size());
    // One byte more than the size, so that the read which finds the end needs no larger
    // buffer: growing one would briefly hold the whole file twice.
    const bool hintFits = hint < maxSize && hint < std::numeric_limits<std::size_t>::max();
    bytes.reserve(static_cast<Size>(hintFits ? hint + 1 : hint));

    constexpr std::size_t kChunk = 64 * 1024;
    for (;;) {
        // One byte beyond the limit is enough to know that the file is too large.
        const auto had = static_cast<std::size_t>(bytes.size());
        const auto reserved = static_cast<std::size_t>(bytes.capacity());
        const std::size_t room = maxSize - had;
        std::size_t want = room < kChunk ? room + 1 : kChunk;
        if (reserved > had)
            want = std::min(want, reserved - had);
        bytes.resize(static_cast<Size>(had + want));
        const ssize_t got = ::read(fd, bytes.data() + had, want);
        const int error = errno;
        bytes.resize(static_cast<Size>(had + (got > 0 ? static_cast<std::size_t>(got) : 0)));
        if (got < 0 && error == EINTR)
            continue;
        if (got < 0)
            return {ReadStatus::SystemError, error};
        if (got == 0)
            return {};
        if (static_cast<std::size_t>(bytes.size()) > maxSize)
            return {ReadStatus::TooLarge, 0};
    }
}

} // namespace kvx::posix
