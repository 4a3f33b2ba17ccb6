// SPDX-License-Identifier: Apache-2.0
#include "kvx/posix/atomic_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "kvx/posix/write_all.h"

namespace kvx::posix {
namespace {

// "a//b/" names the directory "a//b": slashes at the end say nothing more.
std::string withoutTrailingSlashes(std::string path) {
    // Keeps at least one character, so "/" stays "/" while "a//b//" becomes "a//b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Six letters for a temporary name; the kernel's random bytes where it gives them.
std::string randomLetters() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kCount = sizeof kLetters - 1;
    unsigned char bytes[6] = {};
    // With GRND_NONBLOCK the call fails or returns fewer bytes when the kernel has none ready yet.
    // The fallback then mixes the clock and the process id and takes the top byte of each new
    // state.
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        auto seed = static_cast<std::uint64_t>(
                        std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<std::uint64_t>(::getpid()) << 32);
        for (unsigned char& byte : bytes) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string letters;
    for (const unsigned char byte : bytes)
        letters += kLetters[byte % kCount];
    return letters;
}

} // namespace

// Examples: "d/s/f" opens "s" from "d" and gives the name "f"; "/f" opens "/"; "f" opens "."; "d/"
// gives EISDIR and "" gives ENOENT, both before anything is opened.
TargetDirectory TargetDirectory::open(const std::string& path, WriteStepHook hook) {
    TargetDirectory directory;
    directory.m_hook = std::move(hook);
    const auto slash = path.rfind('/');
    directory.m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (directory.m_name.empty()) {
        directory.m_error = path.empty() ? ENOENT : EISDIR;
        return directory;
    }
    constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    if (slash == std::string::npos) {
        directory.m_fd.reset(::open(".", kDirectoryFlags));
    } else {
        // "a//b/f" cuts to "a//b/", which becomes the folder "a//b".
        const std::string folder = withoutTrailingSlashes(path.substr(0, slash + 1));
        if (folder == "/") {
            directory.m_fd.reset(::open("/", kDirectoryFlags));
        } else {
            // The path up to the folder is resolved as any path is; the folder itself is opened
            // from there without following a link.
            const auto parentSlash = folder.rfind('/');
            // For "/etc" the parent is "/" and the base is "etc"; for "x" the parent is "." and
            // the base is "x".
            const std::string parentPath = parentSlash == std::string::npos ? "."
                                           : parentSlash == 0               ? "/"
                                                              : folder.substr(0, parentSlash);
            const std::string base =
                parentSlash == std::string::npos ? folder : folder.substr(parentSlash + 1);
            // O_PATH resolves the parent, following links, without needing read permission. It is
            // only a starting point for the openat below.
            const UniqueFd parent(::open(parentPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!parent) {
                directory.m_error = errno;
                return directory;
            }
            directory.m_fd.reset(::openat(parent.get(), base.c_str(), kDirectoryFlags));
            if (!directory.m_fd) {
                directory.m_error = errno;
                struct stat status {};
                // errno still holds openat's error here. A symbolic link refused by O_NOFOLLOW or
                // O_DIRECTORY is confirmed by looking at the name itself, not at what it points
                // to.
                directory.m_directoryIsLink =
                    (errno == ENOTDIR || errno == ELOOP) &&
                    ::fstatat(parent.get(), base.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(status.st_mode);
                return directory;
            }
        }
    }
    // Catches a failed open of "." or "/", which have no error handling of their own above.
    if (!directory.m_fd) {
        directory.m_error = errno;
        return directory;
    }
    // The hook is told only once a directory is actually held.
    directory.reached(WriteStep::DirectoryOpened);
    return directory;
}

bool TargetDirectory::status(const std::string& name, struct stat& status) const {
    return ::fstatat(m_fd.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

UniqueFd TargetDirectory::openFile(const std::string& name, int flags, mode_t mode) const {
    return UniqueFd(::openat(m_fd.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
}

bool TargetDirectory::link(const std::string& from, const std::string& to) const {
    return ::linkat(m_fd.get(), from.c_str(), m_fd.get(), to.c_str(), 0) == 0;
}

bool TargetDirectory::remove(const std::string& name) const {
    return ::unlinkat(m_fd.get(), name.c_str(), 0) == 0;
}

void TargetDirectory::sync() const {
    if (m_fd)
        ::fsync(m_fd.get());
}

void TargetDirectory::reached(WriteStep step) const {
    if (m_hook)
        m_hook(step);
}

TemporaryFile::TemporaryFile(const TargetDirectory& directory, UniqueFd fd,
                             std::string name) noexcept
    : m_directory(&directory), m_fd(std::move(fd)), m_name(std::move(name)) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : m_directory(other.m_directory), m_fd(std::move(other.m_fd)),
      m_name(std::exchange(other.m_name, {})) {}

// The descriptor is closed before the name goes. The name is empty after a successful place or a
// move, so the target is never removed here.
TemporaryFile::~TemporaryFile() {
    m_fd.reset();
    if (!m_name.empty())
        m_directory->remove(m_name);
}

std::optional<TemporaryFile> TemporaryFile::create(const TargetDirectory& directory, mode_t mode,
                                                   int& error) {
    // Only a name collision (EEXIST) is retried, with fresh letters, up to 100 times. Any other
    // error ends the loop at once. O_EXCL with O_NOFOLLOW also refuses a link that already has the
    // chosen name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = directory.name() + '.' + randomLetters();
        UniqueFd fd = directory.openFile(name, O_RDWR | O_CREAT | O_EXCL, mode);
        if (fd)
            return TemporaryFile(directory, std::move(fd), std::move(name));
        if (errno != EEXIST)
            break;
    }
    error = errno;
    return std::nullopt;
}

bool TemporaryFile::finish(const void* bytes, std::size_t size) {
    // The data is synced before the file is closed and placed. Otherwise a crash could leave the
    // target name on an empty or partial file.
    if (!writeAll(m_fd.get(), bytes, size) || ::fsync(m_fd.get()) != 0)
        return false;
    // release() hands the descriptor to close, so the UniqueFd does not close it a second time,
    // even when close fails.
    if (::close(m_fd.release()) != 0)
        return false;
    m_directory->reached(WriteStep::TemporaryWritten);
    return true;
}

bool TemporaryFile::place(Placement placement) {
    const int directory = m_directory->fd();
    // The pointer refers to the directory's own string and stays valid while the directory lives.
    const char* target = m_directory->name().c_str();
    if (placement == Placement::Replace) {
        if (::renameat(directory, m_name.c_str(), directory, target) != 0)
            return false;
        m_name.clear();
    } else {
        if (!m_directory->link(m_name, m_directory->name()))
            return false;
        // After the link the target and the temporary name are the same file. Clearing the name
        // keeps the destructor from touching either.
        m_directory->remove(std::exchange(m_name, {}));
    }
    // Syncing the directory makes the new or replaced name itself last through a crash, not just
    // the file's content.
    m_directory->sync();
    return true;
}

bool takeOwnerAndMode(int fd, const struct stat& original) {
    // Keeps the permission bits together with setuid, setgid and sticky.
    mode_t mode = original.st_mode & 07777;
    struct stat made {};
    const bool madeKnown = ::fstat(fd, &made) == 0;
    if (::fchown(fd, original.st_uid, original.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0 &&
        (!madeKnown || made.st_gid != original.st_gid))
        mode &= ~mode_t{S_IWGRP};
    // The mode is set after fchown, since a change of owner may clear the setuid and setgid bits.
    // Example: an original 0664 in group staff, where neither chown succeeds and the new file is
    // in another group, ends up 0644.
    return ::fchmod(fd, mode) == 0;
}

} // namespace kvx::posix
