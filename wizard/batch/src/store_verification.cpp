// SPDX-License-Identifier: Apache-2.0
#include "kvx/batch/store_verification.h"

#include "kvx/engine/store_list.h"
#include "kvx/storetool/store_file.h"
#include "kvx/storetool/store_opening.h"
#include "kvx/storetool/verification.h"
#include "kvx/storetool/verify_report.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <new>

namespace kvx::batch {

namespace {

// The library kvxstore is made of, called in this process: the findings come back as the very
// objects kvxstore verify --json writes, and no second program has to be found and started.
StoreFindings VerifyStoreFile(const QString& path, const kvx::storetool::VerifyOptions& options) {
    // When the store cannot be opened only failure is set, and the counts and findings keep their
    // defaults.
    StoreFindings result;
    // encodeName turns the path into the file system's local 8-bit encoding for the storetool
    // calls.
    const std::string file = QFile::encodeName(path).toStdString();
    const kvx::storetool::StoreFileRead read = kvx::storetool::readStoreFile(file);
    int status = 0;
    std::string why;
    const auto store =
        kvx::storetool::openReadStore(file, read, kvx::text::CodeSet("UTF-8"), status, why);
    // When opening fails, why holds the reason, which is returned as the failure text.
    if (!store) {
        result.failure = QString::fromStdString(why);
        return result;
    }
    const kvx::storetool::StoreVerification verification =
        kvx::storetool::verifyStore(*store, options);
    result.errors = static_cast<int>(verification.errors());
    result.warnings = static_cast<int>(verification.warnings());
    const std::string json = kvx::storetool::findingsJson(*store, verification);
    // The findings text is parsed back into a JSON array; a document that is not an array yields
    // an empty one.
    result.findings =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())))
            .array();
    return result;
}

} // namespace

// Builds the options once and verifies each qualifying entry's store file in list order. Results
// are keyed by the entry's address, so they only match while the list's entries live.
VerifyResults VerifyReadyStores(const kvx::engine::CStoreList& list,
                                const VerifySettings& settings) {
    kvx::storetool::VerifyOptions options;
    options.level = settings.level;
    options.warnDays = settings.warnDays;
    options.moment = settings.moment;
    VerifyResults results;
    for (const auto& entry : list.GetStoreList()) {
        // Only entries that have been checked, are ready and have a real store path are verified;
        // the rest get no result and show "-" in FindingsCell.
        if ((entry->flags & kvx::engine::kEntryChecked) == 0 || !entry->IsReady() ||
            entry->storePath == kvx::engine::kPlaceholder)
            continue;
        // Only an out-of-memory error is caught, and it marks just that entry, so the remaining
        // stores are still verified.
        try {
            results[entry.get()] = VerifyStoreFile(entry->storePath, options);
        } catch (const std::bad_alloc&) {
            results[entry.get()].failure = QStringLiteral("out of memory");
        }
    }
    return results;
}

// A store with three findings whose first has code X shows "3 X"; "failed" when verification could
// not run, and "0" when it found nothing.
QString FindingsCell(const VerifyResults& results, const kvx::engine::CStoreEntry& entry) {
    const auto found = results.find(&entry);
    if (found == results.end())
        return QStringLiteral("-");
    const StoreFindings& store = found->second;
    if (!store.failure.isEmpty())
        return QStringLiteral("failed");
    if (store.findings.isEmpty())
        return QStringLiteral("0");
    return QString::number(store.findings.size()) + u' ' +
           store.findings.first().toObject().value(QStringLiteral("code")).toString();
}

} // namespace kvx::batch
