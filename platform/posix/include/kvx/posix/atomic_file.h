// SPDX-License-Identifier: Apache-2.0
#pragma once

// Writing a file whole or not at all, in the directory it lies in.
//
// A path is looked up afresh by every call that names it, so a writer that names its target by
// path at each step (check, create, link, rename) may do each step in another directory, when
// someone who owns a directory on that path swaps it for a link meanwhile. Here the target's
// directory is opened once, and every later step names files relative to that handle: whatever
// happens to the path afterwards, all of them happen in the directory that was opened.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "kvx/posix/unique_fd.h"

namespace kvx::posix {

/// The points between two steps of a write at which a test may act (for instance swap the
/// directory for a link, as an attacker would).
enum class WriteStep {
    DirectoryOpened,  // the directory is held; nothing in it was looked at yet
    TemporaryWritten, // the new content is written and synced beside the target, not yet placed
};
using WriteStepHook = std::function<void(WriteStep)>;

/// The directory that holds one file (the target), opened once.
class TargetDirectory {
public:
    /// Opens the directory of `path`: the path up to that directory is resolved as usual, the
    /// directory itself is never reached through a symbolic link (O_DIRECTORY|O_NOFOLLOW). A path
    /// without a slash lies in the working directory; one that ends in a slash names no file
    /// (EISDIR). On failure the object is not open: error() says why, directoryIsLink() whether
    /// it is because the directory is a symbolic link. `hook` (tests only) is told of each step.
    static TargetDirectory open(const std::string& path, WriteStepHook hook = {});

    explicit operator bool() const noexcept { return m_fd.isOpen(); }
    int error() const noexcept { return m_error; }
    bool directoryIsLink() const noexcept { return m_directoryIsLink; }
    int fd() const noexcept { return m_fd.get(); }
    /// The target's name in the directory (its path's last component).
    const std::string& name() const noexcept { return m_name; }

    /// The status of `name` in the directory, of a link itself rather than what it points to;
    /// false with errno.
    bool status(const std::string& name, struct stat& status) const;
    /// Opens `name` in the directory, never through a symbolic link (O_NOFOLLOW and O_CLOEXEC are
    /// added to `flags`).
    UniqueFd openFile(const std::string& name, int flags, mode_t mode = 0) const;
    /// Gives the file `from` the second name `to` (a hard link; a link is not followed); false
    /// with errno, EEXIST when `to` is taken.
    bool link(const std::string& from, const std::string& to) const;
    /// Removes the name `name`; false with errno.
    bool remove(const std::string& name) const;
    /// Makes the names made or changed in the directory last through a crash. Where the
    /// directory cannot be synced the change has still been made, so this reports nothing.
    void sync() const;

    /// Tells the test hook, if any, that `step` was reached.
    void reached(WriteStep step) const;

private:
    UniqueFd m_fd;
    std::string m_name;
    int m_error = 0;
    bool m_directoryIsLink = false;
    WriteStepHook m_hook;
};

/// How a finished temporary file takes the target's name.
enum class Placement {
    NewName, // only where the name is free (linkat): a file or link there fails with EEXIST
    Replace, // replacing whatever has the name (renameat): a link is replaced, never followed
};

/// A file made new beside the target ("<target>.XXXXXX", never through a link) and removed
/// again unless it was placed under the target's name. The directory must outlive it.
class TemporaryFile {
public:
    /// Creates the file with `mode` less the umask; nullopt with `error` (an errno value).
    static std::optional<TemporaryFile> create(const TargetDirectory& directory, mode_t mode,
                                               int& error);
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    int fd() const noexcept { return m_fd.get(); }
    const std::string& name() const noexcept { return m_name; }

    /// Writes all of `bytes`, syncs them to the disk and closes the file; false with errno.
    bool finish(const void* bytes, std::size_t size);
    /// Puts the finished file under the target's name; false with errno (the file is then
    /// removed when this object goes).
    bool place(Placement placement);

private:
    TemporaryFile(const TargetDirectory& directory, UniqueFd fd, std::string name) noexcept;
    const TargetDirectory* m_directory;
    UniqueFd m_fd;
    std::string m_name; // empty once placed
};

/// Gives the file open on `fd`, which stands in for the file `original` describes, that file's
/// owner and group where the system lets us, and its permission bits. Where the group cannot be
/// kept, the old group's write permission is not handed to the group the file has instead.
/// False with errno when the mode cannot be set.
bool takeOwnerAndMode(int fd, const struct stat& original);

} // namespace kvx::posix
