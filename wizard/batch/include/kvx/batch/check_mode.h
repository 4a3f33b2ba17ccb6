// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/batch/check_options.h"
#include "kvx/batch/store_verification.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace kvx::engine {
class CDAVOdeveRodizAriApp;
class CStoreList;
} // namespace kvx::engine

namespace kvx::batch {

/// The exit statuses of `kvxprepw --check`.
enum CheckExit : int {
    kAllReady = 0,
    kNotReady = 1,
    kQmgrWithoutStore = 2,
    kUsageOrRefused = 3,
    kListFileNotWritten = 4,
};

/// Where the mode writes: the report, and the messages and progress.
struct CheckOutput {
    std::FILE* report = stdout;
    std::FILE* messages = stderr;
    /// A progress line per store on `messages`; the program sets it when that is a terminal.
    bool progress = false;
};

/// The wizard's walk without a window, for a started application (start-up done, the locale
/// chosen): the store list as the sheet builds it, the choices as the pages take them (each page's
/// log entries and list-file write), then the check page's summary, pass and write, and a report.
/// Returns the exit status.
int RunCheckMode(const CheckOptions& options, kvx::engine::CDAVOdeveRodizAriApp& app,
                 const CheckOutput& output);

/// The progress line of store `number` of `total` at `path` in the chosen language, on one line
/// and with control characters as '?'.
QString ProgressLine(int number, int total, const QString& path);

/// The report in the chosen language: a heading and one line per store file (status, file,
/// user, and with `verified` the findings), in columns that line up in a terminal, in the code
/// set `codeSet`.
QByteArray TextReport(const kvx::engine::CStoreList& list, const QByteArray& codeSet,
                      const VerifyResults* verified = nullptr);

/// The report as one JSON document (UTF-8), the shape the README documents. `checked` is false
/// when nothing was checked because the queue managers in `withoutStore` have no store;
/// `dryRun` says that nothing was written. Each store's "verify" holds its findings where
/// `verified` has them, else null.
QByteArray JsonReport(const kvx::engine::CStoreList& list, bool checked,
                      const QStringList& withoutStore, bool dryRun,
                      const VerifyResults* verified = nullptr);

} // namespace kvx::batch
