// SPDX-License-Identifier: Apache-2.0
#pragma once

// Maps a regular file read-only, whole, from an open descriptor: a large file then costs address
// space, and only the pages that are read cost memory, which the system can take back.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>

#include "kvx/posix/read_file.h"

namespace kvx::posix {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { reset(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    MappedFile& operator=(MappedFile&& other) noexcept {
        if (this != &other) {
            reset();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }

    /// The file's bytes as they were when it was mapped (an empty file maps to no bytes). A file
    /// cut shorter while it is mapped ends the process with SIGBUS when the part cut off is read.
    std::span<const std::uint8_t> bytes() const {
        return {static_cast<const std::uint8_t*>(m_data), m_size};
    }

    /// Maps the regular file open on `fd`, all of it, into `mapped`. Only a regular file is
    /// mapped (NotRegularFile); a file larger than the address space is TooLarge; a SystemError
    /// carries the errno value: ENOMEM when the address space runs out, ENODEV where the file
    /// system cannot map files.
    static ReadResult map(int fd, MappedFile& mapped) {
        mapped.reset();
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return {ReadStatus::SystemError, errno};
        if (!S_ISREG(info.st_mode))
            return {ReadStatus::NotRegularFile, 0};
        if (info.st_size <= 0)
            return {};
        if (static_cast<std::uint64_t>(info.st_size) > std::numeric_limits<std::size_t>::max())
            return {ReadStatus::TooLarge, 0};
        const auto size = static_cast<std::size_t>(info.st_size);
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED)
            return {ReadStatus::SystemError, errno};
        mapped.m_data = data;
        mapped.m_size = size;
        return {};
    }

private:
    void reset() noexcept {
        if (m_data != nullptr)
            ::munmap(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }

    void* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace kvx::posix
