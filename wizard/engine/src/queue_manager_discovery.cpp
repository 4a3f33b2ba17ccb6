// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/queue_manager_discovery.h"

#include "kvx/registry/registry.h"

#include <memory>
#include <optional>
#include <string>

namespace kvx::engine {

namespace {

// Longest texts, in UTF-16 code units, that the platform's value buffers hold besides their
// terminating zero. A longer value counts as unreadable.
constexpr qsizetype kMaxNameLength = 255;
constexpr qsizetype kMaxPrefixLength = 1023;
constexpr qsizetype kMaxDirectoryLength = 255;
constexpr qsizetype kMaxSubkeyNameLength = 511;

// Both a missing value and an over-long one give nullopt; for example, a Name of 256 code units
// counts as absent. The length is measured after the string is converted to UTF-16.
std::optional<QString> ReadText(const kvx::registry::Registry& registry, const std::string& key,
                                const char* valueName, qsizetype maxLength) {
    const std::optional<std::string> value = registry.readString(key, valueName);
    if (!value)
        return std::nullopt;
    QString text = QString::fromStdString(*value);
    if (text.size() > maxLength)
        return std::nullopt;
    return text;
}

} // namespace

// For each subkey with a readable Name, adds a queue-manager entry to the list. It logs the start,
// each entry that was accepted and the final count, and returns that count.
int DiscoverQueueManagers(const kvx::registry::Registry& registry, CStoreList& list,
                          ILogWriter& log, const StoreEntryContext& context) {
    int qmgrCount = 0;
    log.LogMessage(LogMessageId::EnumeratingQmgrs);

    const std::string configurationKey = kQueueManagerKey;
    for (const std::string& subkey : registry.subkeys(configurationKey)) {
        // A name the platform could not enumerate is passed over; the ones after it still count.
        if (QString::fromStdString(subkey).size() > kMaxSubkeyNameLength)
            continue;
        // The subkey is joined to the configuration key with a backslash to form the key that is
        // read.
        const std::string qmgrKey = configurationKey + "\\" + subkey;
        const std::optional<QString> name = ReadText(registry, qmgrKey, "Name", kMaxNameLength);
        if (!name)
            continue;

        // Directory stays empty unless both Prefix and Directory are readable. For example, Prefix
        // "/data" and Directory "QM1" give "/data/Qmgrs/QM1".
        QString directory;
        if (const auto prefix = ReadText(registry, qmgrKey, "Prefix", kMaxPrefixLength)) {
            if (const auto dir = ReadText(registry, qmgrKey, "Directory", kMaxDirectoryLength))
                directory = *prefix + QStringLiteral("/Qmgrs/") + *dir;
        }

        auto entry =
            std::make_unique<CStoreEntry>(context, CStoreEntry::QueueManager{*name, directory});
        // The store path is cleared after construction, so the entry enters the list with no store
        // file.
        entry->storePath.clear();
        // An entry that AddStoreFile rejects is neither logged nor counted.
        if (list.AddStoreFile(std::move(entry), true)) {
            log.LogMessage(LogMessageId::QmgrFound, *name, directory);
            ++qmgrCount;
        }
    }

    log.LogNumber(LogMessageId::QmgrTotal, qmgrCount);
    return qmgrCount;
}

} // namespace kvx::engine
