// SPDX-License-Identifier: Apache-2.0
#include "regular_file.h"

#include "kvx/engine/store_entry.h"
#include "kvx/posix/read_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Why `name` could not be opened: what lies there when that is the reason, else the error.
QString OpenFailureText(const QByteArray& name, int error) {
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            return SymbolicLinkText();
        if (!S_ISREG(status.st_mode))
            return NotRegularText();
    }
    return SystemErrorText(error);
}

posix::UniqueFd OpenRegular(const QByteArray& name, int flags, QString& reason, mode_t mode,
                            bool* created = nullptr) {
    constexpr int kSafe = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int access = flags & ~O_CREAT;
    posix::UniqueFd fd(::open(name.constData(), access | kSafe));
    bool made = false;
    // Created only where nothing is yet, so that the cap on the mode below never touches an
    // existing file's.
    if (!fd.isOpen() && errno == ENOENT && (flags & O_CREAT) != 0) {
        fd = posix::UniqueFd(::open(name.constData(), access | O_CREAT | O_EXCL | kSafe, mode));
        made = fd.isOpen();
        if (!fd.isOpen() && errno == EEXIST) // made by someone else in the meantime
            fd = posix::UniqueFd(::open(name.constData(), access | kSafe));
    }
    if (!fd.isOpen()) {
        reason = OpenFailureText(name, errno);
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
    if (created != nullptr)
        *created = made;
    return fd;
}

bool WriteAllAt(int fd, const QByteArray& bytes, off_t offset) {
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t done = ::pwrite(fd, data, left, offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            return false;
        }
        data += done;
        offset += done;
        left -= static_cast<std::size_t>(done);
    }
    return true;
}

QByteArray DirectoryOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

// Makes a rename in the directory last through a crash; where the directory cannot be synced
// the rename has still happened, so a failure here is not one of the write.
void SyncDirectory(const QByteArray& name) {
    const posix::UniqueFd dir(
        ::open(DirectoryOf(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        ::fsync(dir.get());
}

// "<name>.XXXXXX" beside the file, created new (never through a link), mode 0644 less the umask.
posix::UniqueFd CreateTemporaryBeside(const QByteArray& name, QByteArray& tempName) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = name + '.';
        for (int i = 0; i < 6; ++i)
            tempName += kLetters[QRandomGenerator::global()->bounded(int{sizeof kLetters - 1})];
        posix::UniqueFd fd(::open(tempName.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.isOpen() || errno != EEXIST)
            return fd;
    }
    return {};
}

// The fallback for a directory in which the wizard may not create files: the file is written
// where it is. Unlike the replacement this cannot be all or nothing. Blocks for a longer content
// are claimed before the first byte is written, so a full disk refuses the write while the old
// content is still whole, and a write that fails is undone from a copy of the old content; but a
// crash, a kill or a power loss between the first byte and the final truncation and sync leaves
// new lines followed by the rest of the old ones, and the undoing can itself fail. Only a
// data directory that the wizard may not write to takes this road.
bool OverwriteInPlace(const QByteArray& name, const QByteArray& content, QString& reason) {
    const posix::UniqueFd fd = OpenRegular(name, O_RDWR, reason, 0);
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
    return OpenRegular(QFile::encodeName(path), flags, reason, mode);
}

bool ReplaceRegularFile(const QString& path, const QByteArray& content, QString& reason) {
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    bool exists = false;
    if (::lstat(name.constData(), &old) == 0) {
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

    QByteArray tempName;
    posix::UniqueFd temp = CreateTemporaryBeside(name, tempName);
    if (!temp.isOpen()) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return OverwriteInPlace(name, content, reason);
        reason = SystemErrorText(error);
        return false;
    }

    struct stat made {};
    const bool madeKnown = ::fstat(temp.get(), &made) == 0;
    mode_t mode = madeKnown ? made.st_mode & 0644 : 0644;
    if (exists) {
        // The replacement stands in for the old file: same owner and group where the system
        // lets us give them, same mode. Where the group cannot be kept, the file would be the
        // writer's group's, and the old group's write permission is not handed to that one.
        mode = old.st_mode & 07777;
        if (::fchown(temp.get(), old.st_uid, old.st_gid) != 0 &&
            ::fchown(temp.get(), static_cast<uid_t>(-1), old.st_gid) != 0 &&
            (!madeKnown || made.st_gid != old.st_gid))
            mode &= ~mode_t{S_IWGRP};
    }
    ::fchmod(temp.get(), mode);

    const auto discard = [&tempName](int error) {
        ::unlink(tempName.constData());
        return error;
    };
    if (!WriteAllAt(temp.get(), content, 0) || ::fsync(temp.get()) != 0) {
        reason = SystemErrorText(discard(errno));
        return false;
    }
    if (::close(temp.release()) != 0) {
        reason = SystemErrorText(discard(errno));
        return false;
    }
    if (::rename(tempName.constData(), name.constData()) != 0) {
        const int error = discard(errno);
        // A directory with the sticky bit lets only the file's owner replace it.
        if (exists && (error == EPERM || error == EACCES))
            return OverwriteInPlace(name, content, reason);
        reason = SystemErrorText(error);
        return false;
    }
    SyncDirectory(name);
    return true;
}

} // namespace kvx::engine
