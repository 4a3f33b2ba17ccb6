// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/store_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "kvx/certstore/store_file.h"
#include "kvx/posix/read_file.h"
#include "kvx/posix/unique_fd.h"

namespace kvx::storetool {
namespace {

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename or link in the directory last through a crash. Where the directory cannot be
// synced the change has still been made, so this is no failure of the write.
void syncDirectory(const std::string& path) {
    const posix::UniqueFd directory(
        ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory)
        ::fsync(directory.get());
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(done));
    }
    return true;
}

// A file made new beside another ("<path>.XXXXXX", owner-only until told otherwise) and
// removed again unless it was kept under another name.
class TemporaryFile {
public:
    static std::optional<TemporaryFile> beside(const std::string& path, int& error) {
        TemporaryFile file;
        file.m_name = path + ".XXXXXX";
        file.m_fd.reset(::mkostemp(file.m_name.data(), O_CLOEXEC));
        if (!file.m_fd) {
            error = errno;
            file.m_name.clear();
            return std::nullopt;
        }
        return file;
    }
    TemporaryFile(TemporaryFile&& other) noexcept
        : m_fd(std::move(other.m_fd)), m_name(std::exchange(other.m_name, {})) {}
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }

    int fd() const { return m_fd.get(); }
    const std::string& name() const { return m_name; }
    /// The file went on under another name: its own is no longer removed.
    void release() { m_name.clear(); }

    /// Writes the content, syncs and closes the file; errno says why on false.
    bool finish(std::span<const std::uint8_t> bytes) {
        if (!writeAll(m_fd.get(), bytes) || ::fsync(m_fd.get()) != 0)
            return false;
        return ::close(m_fd.release()) == 0;
    }

private:
    TemporaryFile() = default;
    posix::UniqueFd m_fd;
    std::string m_name;
};

std::string systemError(int error) {
    return std::strerror(error);
}

// The backup names in the order they are tried.
std::string backupName(const std::string& path, int number) {
    return number == 0 ? path + ".bak" : path + ".bak." + std::to_string(number);
}
constexpr int kMaxBackups = 1000;

// The original kept under `name`: the file itself, linked under its new name; where the file
// system or its protection of links refuses that, a copy. false with `error` EEXIST when the
// name is taken.
bool keepOriginal(const std::string& path, const StoreFileRead& original, const std::string& name,
                  int& error) {
    if (::link(path.c_str(), name.c_str()) == 0)
        return true;
    error = errno;
    if (error == EEXIST || (error != EPERM && error != EOPNOTSUPP && error != EMLINK))
        return false;
    const posix::UniqueFd copy(::open(name.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                      original.file.st_mode & 07777));
    if (!copy) {
        error = errno;
        return false;
    }
    if (!writeAll(copy.get(), original.bytes) || ::fsync(copy.get()) != 0) {
        error = errno;
        ::unlink(name.c_str());
        return false;
    }
    return true;
}

} // namespace

StoreFileRead readStoreFile(const std::string& path) {
    StoreFileRead read;
    using Opened = certstore::OpenedStoreFile::Status;
    const certstore::OpenedStoreFile opened = certstore::openStoreFile(path);
    if (opened.status == Opened::NotFound) {
        read.status = StoreFileRead::Status::NotFound;
        return read;
    }
    if (opened.status != Opened::Opened) {
        read.status = StoreFileRead::Status::SystemError;
        read.error = opened.error;
        return read;
    }
    read.file = opened.file;
    const posix::ReadResult result = posix::readRegularFile(opened.fd.get(), read.bytes);
    if (result.status == posix::ReadStatus::NotRegularFile) {
        read.status = StoreFileRead::Status::NotRegularFile;
    } else if (!result) {
        read.status = StoreFileRead::Status::SystemError;
        read.error = result.error;
    } else if (read.bytes.empty()) {
        read.status = StoreFileRead::Status::Empty;
    }
    return read;
}

bool writeNewStoreFile(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                       std::string& reason) {
    int error = 0;
    auto temporary = TemporaryFile::beside(path, error);
    if (!temporary) {
        reason = systemError(error);
        return false;
    }
    if (::fchmod(temporary->fd(), mode) != 0 || !temporary->finish(bytes)) {
        reason = systemError(errno);
        return false;
    }
    // A link, unlike a rename, fails when the name is taken, whatever takes it.
    if (::link(temporary->name().c_str(), path.c_str()) != 0) {
        reason = errno == EEXIST ? "it exists (--out writes a new file)" : systemError(errno);
        return false;
    }
    syncDirectory(path);
    return true;
}

bool replaceStoreFile(const std::string& path, const StoreFileRead& original,
                      std::span<const std::uint8_t> bytes, std::string& backup,
                      std::string& reason) {
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0) {
        reason = systemError(errno);
        return false;
    }
    if (S_ISLNK(now.st_mode)) {
        reason = "it is a symbolic link; kvxstore writes a store in place only where it lies";
        return false;
    }
    // The change time too: a rewrite of the same size can put the modification time back, but
    // not the change time, which the system sets to the present moment on every change.
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    if (now.st_dev != original.file.st_dev || now.st_ino != original.file.st_ino ||
        now.st_size != original.file.st_size || !same(now.st_mtim, original.file.st_mtim) ||
        !same(now.st_ctim, original.file.st_ctim)) {
        reason = "it changed while it was being completed";
        return false;
    }

    int error = 0;
    auto temporary = TemporaryFile::beside(path, error);
    if (!temporary) {
        reason = systemError(error);
        return false;
    }
    // The new file stands in for the old one: same owner and group where the system lets us give
    // them, same mode. Where the group cannot be kept, the old group's write permission is not
    // handed to the group the file gets instead.
    mode_t mode = original.file.st_mode & 07777;
    struct stat made {};
    const bool madeKnown = ::fstat(temporary->fd(), &made) == 0;
    if (::fchown(temporary->fd(), original.file.st_uid, original.file.st_gid) != 0 &&
        ::fchown(temporary->fd(), static_cast<uid_t>(-1), original.file.st_gid) != 0 &&
        (!madeKnown || made.st_gid != original.file.st_gid))
        mode &= ~mode_t{S_IWGRP};
    if (::fchmod(temporary->fd(), mode) != 0 || !temporary->finish(bytes)) {
        reason = systemError(errno);
        return false;
    }

    for (int number = 0;; ++number) {
        if (number == kMaxBackups) {
            reason = "no free backup name up to " + backupName(path, kMaxBackups - 1);
            return false;
        }
        backup = backupName(path, number);
        if (keepOriginal(path, original, backup, error))
            break;
        if (error != EEXIST) {
            reason = "cannot keep the original as " + backup + ": " + systemError(error);
            return false;
        }
    }
    if (::rename(temporary->name().c_str(), path.c_str()) != 0) {
        reason = systemError(errno);
        ::unlink(backup.c_str()); // the original is still in its place
        return false;
    }
    temporary->release();
    syncDirectory(path);
    return true;
}

} // namespace kvx::storetool
