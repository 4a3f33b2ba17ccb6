// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/store_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "kvx/certstore/store_file.h"
#include "kvx/posix/read_file.h"
#include "kvx/posix/unique_fd.h"
#include "kvx/posix/write_all.h"

namespace kvx::storetool {
namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

std::string directoryFailure(const posix::TargetDirectory& directory) {
    return directory.directoryIsLink() ? "the directory it lies in is a symbolic link"
                                       : systemError(directory.error());
}

// The backup names in the order they are tried.
std::string backupName(const std::string& name, int number) {
    return number == 0 ? name + ".bak" : name + ".bak." + std::to_string(number);
}
constexpr int kMaxBackups = 1000;

// The original kept under `name` beside it: the file itself, linked under its new name; where
// the file system or its protection of links refuses that, a copy. false with `error` EEXIST when
// the name is taken.
bool keepOriginal(const posix::TargetDirectory& directory, const StoreFileRead& original,
                  const std::string& name, int& error) {
    if (directory.link(directory.name(), name))
        return true;
    error = errno;
    if (error == EEXIST || (error != EPERM && error != EOPNOTSUPP && error != EMLINK))
        return false;
    const posix::UniqueFd copy =
        directory.openFile(name, O_WRONLY | O_CREAT | O_EXCL, original.file.st_mode & 07777);
    if (!copy) {
        error = errno;
        return false;
    }
    if (!posix::writeAll(copy.get(), original.bytes->data(), original.bytes->size()) ||
        ::fsync(copy.get()) != 0) {
        error = errno;
        directory.remove(name);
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
    auto bytes = std::make_shared<Bytes>();
    const posix::ReadResult result = posix::readRegularFile(opened.fd.get(), *bytes);
    read.bytes = std::move(bytes);
    if (result.status == posix::ReadStatus::NotRegularFile) {
        read.status = StoreFileRead::Status::NotRegularFile;
    } else if (!result) {
        read.status = StoreFileRead::Status::SystemError;
        read.error = result.error;
    } else if (read.bytes->empty()) {
        read.status = StoreFileRead::Status::Empty;
    }
    return read;
}

bool writeNewStoreFile(const std::string& path, std::span<const std::uint8_t> bytes,
                       const NewStoreFile& how, std::string& reason) {
    const posix::TargetDirectory directory = posix::TargetDirectory::open(path, how.hook);
    if (!directory) {
        reason = directoryFailure(directory);
        return false;
    }
    int error = 0;
    auto temporary = posix::TemporaryFile::create(directory, how.mode ? 0600 : 0666, error);
    if (!temporary) {
        reason = systemError(error);
        return false;
    }
    if ((how.mode && ::fchmod(temporary->fd(), *how.mode) != 0) ||
        !temporary->finish(bytes.data(), bytes.size())) {
        reason = systemError(errno);
        return false;
    }
    if (!temporary->place(how.replace ? posix::Placement::Replace : posix::Placement::NewName)) {
        reason = errno == EEXIST ? how.whenTaken : systemError(errno);
        return false;
    }
    return true;
}

bool replaceStoreFile(const std::string& path, const StoreFileRead& original,
                      std::span<const std::uint8_t> bytes, std::string& backup, std::string& reason,
                      const posix::WriteStepHook& hook) {
    // Every step below names files relative to this one handle: were a directory on the path
    // swapped for a link meanwhile, the backup and the new store would still be made beside the
    // file that was read, and nowhere else.
    const posix::TargetDirectory directory = posix::TargetDirectory::open(path, hook);
    if (!directory) {
        reason = directoryFailure(directory);
        return false;
    }
    struct stat now {};
    if (!directory.status(directory.name(), now)) {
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
    auto temporary = posix::TemporaryFile::create(directory, 0600, error);
    if (!temporary) {
        reason = systemError(error);
        return false;
    }
    // The new file stands in for the old one.
    if (!posix::takeOwnerAndMode(temporary->fd(), original.file) ||
        !temporary->finish(bytes.data(), bytes.size())) {
        reason = systemError(errno);
        return false;
    }

    std::string backupLeaf;
    for (int number = 0;; ++number) {
        if (number == kMaxBackups) {
            reason = "no free backup name up to " + backupName(path, kMaxBackups - 1);
            return false;
        }
        backup = backupName(path, number);
        backupLeaf = backupName(directory.name(), number);
        if (keepOriginal(directory, original, backupLeaf, error))
            break;
        if (error != EEXIST) {
            reason = "cannot keep the original as " + backup + ": " + systemError(error);
            return false;
        }
    }
    if (!temporary->place(posix::Placement::Replace)) {
        reason = systemError(errno);
        directory.remove(backupLeaf); // the original is still in its place
        return false;
    }
    return true;
}

} // namespace kvx::storetool
