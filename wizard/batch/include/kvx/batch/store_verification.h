// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QJsonArray>
#include <QString>

#include <cstdint>
#include <map>

namespace kvx::engine {
class CStoreEntry;
class CStoreList;
} // namespace kvx::engine

namespace kvx::batch {

/// What `kvxstore verify` found in one store file.
struct StoreFindings {
    int errors = 0;
    int warnings = 0;
    /// The finding objects of `kvxstore verify --json`, errors first.
    QJsonArray findings;
    /// Why the store could not be verified; empty when it was.
    QString failure;
};

/// The findings of the stores verified in this run; a store without an entry was not verified.
using VerifyResults = std::map<const kvx::engine::CStoreEntry*, StoreFindings>;

struct VerifySettings {
    int level = 2;
    int warnDays = 30;
    /// One moment for every store of the run, seconds since 1970 (UTC).
    std::int64_t moment = 0;
};

/// Verifies, as `kvxstore verify` does, every store of the list that the check pass of this run
/// ran and found ready for migration.
VerifyResults VerifyReadyStores(const kvx::engine::CStoreList& list,
                                const VerifySettings& settings);

/// The "Findings" column: "-" where not verified, "0", or the count and the first code
/// ("2 weak-key"); "failed" where the store could not be verified.
QString FindingsCell(const VerifyResults& results, const kvx::engine::CStoreEntry& entry);

} // namespace kvx::batch
