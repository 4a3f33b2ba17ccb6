// SPDX-License-Identifier: Apache-2.0
#pragma once

// The files the wizard keeps in the data directory (the log, the list file, the lock) are used
// only when they are regular files reached without a symbolic link in their last component: a
// link planted there would have the wizard write where it points, and a FIFO or a device would
// block it or feed it without end.

#include "kvx/posix/unique_fd.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace kvx::engine {

/// Opens `path` with `flags` (O_RDONLY, O_WRONLY or O_RDWR, optionally O_CREAT, which creates
/// the file with `mode` less the umask) when it is a regular file: the open does not follow a
/// symbolic link and never blocks, and the descriptor's own fstat must show a regular file. A
/// file this call creates gets at most mode 0644, whatever the umask or a default ACL allow.
/// On failure the descriptor is closed and `reason` says why.
posix::UniqueFd OpenRegularFile(const QString& path, int flags, QString& reason,
                                mode_t mode = 0644);

/// Replaces the content of the regular file `path` with `content`, creating it (mode 0644 less
/// the umask) when it is missing; an existing file keeps its mode and, where the system lets
/// us, its owner. The new content goes to a temporary file beside it, is synced and renamed over
/// the old one, so the file holds either its old or its new content, whatever happens part way.
/// When the directory does not let us create that temporary file but the file itself may be
/// written, the file is overwritten in place instead. Refuses a symbolic link or anything else
/// that is not a regular file. False, with `reason`, when the file keeps its old content (or,
/// in place, when the old content could not be restored either).
bool ReplaceRegularFile(const QString& path, const QByteArray& content, QString& reason);

/// The system's text for an errno value.
QString SystemErrorText(int error);

} // namespace kvx::engine
