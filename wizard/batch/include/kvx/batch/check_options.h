// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kvx::batch {

/// One choice of the command line, in the order given.
struct Choice {
    enum class Kind { Store, NotUsed, AddClient, RemoveClient };
    Kind kind;
    /// The queue manager (Store, NotUsed); empty for clients.
    QString qmgr;
    /// The store file (Store, AddClient, RemoveClient).
    QString path;
    /// The option as given, for messages: "--store QM1=/x/key.sto".
    QString option;
};

/// What `kvxprepw --check ...` was asked to do.
struct CheckOptions {
    bool help = false;
    bool version = false;
    bool check = false;
    bool useProposed = false;
    bool json = false;
    /// The walk, the check and the report, but neither the list file nor the log is written.
    bool dryRun = false;
    /// --verify: the stores found ready are verified as `kvxstore verify` does, at `level`,
    /// warning of what expires within `warnDays`; --strict makes an error found status 1.
    bool verify = false;
    int level = 2;
    int warnDays = 30;
    bool strict = false;
    std::vector<Choice> choices;
};

/// True when the command line asks for the mode without a window rather than the wizard: it holds
/// --check anywhere, or it has arguments and the first is none of Qt's own options for a window
/// ("-platform xcb", "--style", ...), which stay the wizard's. Anything else is read as the
/// mode's command line, so that a mistyped option gets a clear error.
bool WantsCommandLineMode(const QStringList& arguments);

/// Parses the arguments (program name first). False with `error` set for an unknown option, a
/// missing or malformed value, an argument that is no option, a Qt option for the window, or a
/// choice without --check.
bool ParseCheckOptions(const QStringList& arguments, CheckOptions& options, QString& error);

/// The usage text of --help.
QString UsageText();

} // namespace kvx::batch
