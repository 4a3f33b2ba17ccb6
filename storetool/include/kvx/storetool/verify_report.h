// SPDX-License-Identifier: Apache-2.0
#pragma once

// How kvxstore verify writes a store's findings: a table for people, JSON for programs.

#include <ostream>
#include <string>

#include "kvx/certstore/store.h"
#include "kvx/storetool/verification.h"
#include "kvx/text/code_set.h"

namespace kvx::storetool {

/// The store's findings as one JSON array of finding objects, each naming its certificate and
/// the certificate it concerns; what `kvxprepw --check --verify` puts under "findings".
std::string findingsJson(const certstore::Store& store, const StoreVerification& verification);

/// The whole `kvxstore verify --json` document ("format": "kvxstore-verify/1"): the store's
/// path, the level, the days warned of, the moment, every certificate with its findings, and
/// the counts of errors and warnings.
std::string verificationJson(const std::string& storePath, const certstore::Store& store,
                             const StoreVerification& verification);
/// The same document written to `out` a certificate at a time, so that a large store's is never
/// held whole.
void writeVerificationJson(std::ostream& out, const std::string& storePath,
                           const certstore::Store& store, const StoreVerification& verification);

/// One row per finding (one for a certificate without any), in the style of `kvxstore list`,
/// then a summary line; names in `codeSet` with control characters as '?'.
void writeVerificationTable(std::ostream& out, const certstore::Store& store,
                            const StoreVerification& verification, const text::CodeSet& codeSet);

/// "2026-12-13 07:00:00" in UTC.
std::string momentText(std::int64_t moment);

} // namespace kvx::storetool
