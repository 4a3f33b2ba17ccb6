// SPDX-License-Identifier: Apache-2.0
#include "regular_file.h"

#include "kvx/engine/store_entry.h"
#include "kvx/posix/atomic_file.h"
#include "kvx/posix/read_file.h"
#include "kvx/posix/write_all.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::engine {
namespace {

QString SymbolicLinkText() {
    return ReasonText(UiStringId::ReasonSymbolicLink);
}

QString NotRegularText() {
    return ReasonText(UiStringId::ReasonNotRegularFile);
}

// Why the directory of a file could not be opened. A directory reached through a link in its last
// component is refused as a file there would be.
QString DirectoryFailureText(const posix::TargetDirectory& directory) {
    return SystemErrorText(directory.directoryIsLink() ? ELOOP : directory.error());
}

// Why the file could not be opened: what lies there when that is the reason, else the error.
QString OpenFailureText(const posix::TargetDirectory& directory, int error) {
    struct stat status {};
    if (directory.status(directory.name(), status)) {
        if (S_ISLNK(status.st_mode))
            return SymbolicLinkText();
        if (!S_ISREG(status.st_mode))
            return NotRegularText();
    }
    return SystemErrorText(error);
}

posix::UniqueFd OpenRegular(const posix::TargetDirectory& directory, int flags, QString& reason,
                            mode_t mode) {
    constexpr int kSafe = O_NONBLOCK; // the directory adds O_NOFOLLOW and O_CLOEXEC
    const int access = flags & ~O_CREAT;
    const std::string& name = directory.name();
    posix::UniqueFd fd = directory.openFile(name, access | kSafe);
    bool made = false;
    // Created only where nothing is yet, so that the cap on the mode below never touches an
    // existing file's.
    if (!fd.isOpen() && errno == ENOENT && (flags & O_CREAT) != 0) {
        fd = directory.openFile(name, access | O_CREAT | O_EXCL | kSafe, mode);
        made = fd.isOpen();
        if (!fd.isOpen() && errno == EEXIST) // made by someone else in the meantime
            fd = directory.openFile(name, access | kSafe);
    }
    if (!fd.isOpen()) {
        reason = OpenFailureText(directory, errno);
        return {};
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        reason = SystemErrorText(errno);
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        reason = NotRegularText();
        return {};
    }
    if (made && (status.st_mode & ~mode_t{0644} & 07777) != 0)
        ::fchmod(fd.get(), status.st_mode & 0644);
    // A regular file never blocks; the flag only kept the open from waiting.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool WriteAllAt(int fd, const QByteArray& bytes, off_t offset) {
    return posix::writeAllAt(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), offset);
}

// The fallback for a directory in which the wizard may not create files: the file is written
// where it is. Unlike the replacement this cannot be all or nothing. Blocks for a longer content
// are claimed before the first byte is written, so a full disk refuses the write while the old
// content is still whole, and a write that fails is undone from a copy of the old content; but a
// crash, a kill or a power loss between the first byte and the final truncation and sync leaves
// new lines followed by the rest of the old ones, and the undoing can itself fail. Only a
// data directory that the wizard may not write to takes this road.
bool OverwriteInPlace(const posix::TargetDirectory& directory, const QByteArray& content,
                      QString& reason) {
    const posix::UniqueFd fd = OpenRegular(directory, O_RDWR, reason, 0);
    if (!fd.isOpen())
        return false;
    QByteArray old;
    if (const posix::ReadResult read = posix::readRegularFile(fd.get(), old); !read) {
        reason = SystemErrorText(read.error);
        return false;
    }
    if (content.size() > old.size() &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        reason = SystemErrorText(errno);
        return false;
    }
    if (WriteAllAt(fd.get(), content, 0) &&
        ::ftruncate(fd.get(), static_cast<off_t>(content.size())) == 0 && ::fsync(fd.get()) == 0)
        return true;

    reason = SystemErrorText(errno);
    const bool restored = WriteAllAt(fd.get(), old, 0) &&
                          ::ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0 &&
                          ::fsync(fd.get()) == 0;
    if (!restored)
        reason += QStringLiteral("; ") + ReasonText(UiStringId::ReasonNotRestored);
    return false;
}

} // namespace

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

posix::UniqueFd OpenRegularFile(const QString& path, int flags, QString& reason, mode_t mode) {
    const posix::TargetDirectory directory =
        posix::TargetDirectory::open(QFile::encodeName(path).toStdString());
    if (!directory) {
        reason = DirectoryFailureText(directory);
        return {};
    }
    return OpenRegular(directory, flags, reason, mode);
}

bool ReplaceRegularFile(const QString& path, const QByteArray& content, QString& reason) {
    // Every step below names files relative to this one handle, so that all of them happen in
    // the directory opened here even if a directory on the path is swapped meanwhile.
    const posix::TargetDirectory directory =
        posix::TargetDirectory::open(QFile::encodeName(path).toStdString());
    if (!directory) {
        reason = DirectoryFailureText(directory);
        return false;
    }
    struct stat old {};
    bool exists = false;
    if (directory.status(directory.name(), old)) {
        if (S_ISLNK(old.st_mode)) {
            reason = SymbolicLinkText();
            return false;
        }
        if (!S_ISREG(old.st_mode)) {
            reason = NotRegularText();
            return false;
        }
        exists = true;
    } else if (errno != ENOENT) {
        reason = SystemErrorText(errno);
        return false;
    }

    int error = 0;
    // Mode 0644 less the umask for a new file.
    std::optional<posix::TemporaryFile> temp = posix::TemporaryFile::create(directory, 0644, error);
    if (!temp) {
        if (exists && (error == EACCES || error == EPERM))
            return OverwriteInPlace(directory, content, reason);
        reason = SystemErrorText(error);
        return false;
    }
    if (exists) {
        // The replacement stands in for the old file: same owner, group and mode.
        posix::takeOwnerAndMode(temp->fd(), old);
    } else {
        struct stat made {};
        ::fchmod(temp->fd(), ::fstat(temp->fd(), &made) == 0 ? made.st_mode & 0644 : 0644);
    }

    if (!temp->finish(content.constData(), static_cast<std::size_t>(content.size()))) {
        reason = SystemErrorText(errno);
        return false;
    }
    if (!temp->place(posix::Placement::Replace)) {
        error = errno;
        temp.reset();
        // A directory with the sticky bit lets only the file's owner replace it.
        if (exists && (error == EPERM || error == EACCES))
            return OverwriteInPlace(directory, content, reason);
        reason = SystemErrorText(error);
        return false;
    }
    return true;
}

} // namespace kvx::engine
