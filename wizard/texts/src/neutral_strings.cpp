// SPDX-License-Identifier: Apache-2.0
#include "kvx/wizardres/neutral_strings.h"

#include <algorithm>
#include <array>

namespace kvx::wizardres {
namespace {

// One log message row: the id it is looked up by and its text, which may hold "%1"/"%2" markers.
// kLogMessages must keep its rows in ascending id order, since findRow searches it by binary
// search.
struct LogMessage {
    LogMessageId id;
    std::u16string_view text;
};

// One help topic row: a topic id and the name of the help page file shown for it.
struct HelpTopic {
    HelpTopicId id;
    std::u16string_view file;
};

// Sorted by id. "\n" in the two captured-output messages is a line feed inside the message.
constexpr std::array kLogMessages{
    LogMessage{LogMessageId::RunBanner,
               u"*********************************************************************"},
    LogMessage{LogMessageId::WizardStarting,
               u"Starting the Check Corvane Tessel Certificate Store Wizard"},
    LogMessage{LogMessageId::LocaleIdentified, u"Supported locale identified as '%1' (index %2)"},
    LogMessage{LogMessageId::HelpTopicNotFound, u"Help topic '%1' not found, full path '%2'"},
    LogMessage{LogMessageId::DataDirectoryIdentified, u"Data directory identified as '%1'"},
    LogMessage{LogMessageId::EnumeratingQmgrs, u"Enumerating queue managers"},
    LogMessage{LogMessageId::QmgrFound, u"Qmgr '%1' found, directory '%2'"},
    LogMessage{LogMessageId::QmgrTotal, u"Found a total of %1 qmgrs"},
    LogMessage{LogMessageId::AddingStoreFile, u"Adding store file '%1' for qmgr '%2'"},
    LogMessage{LogMessageId::UpdatingExistingEntry,
               u"Updating existing entry with state %1 and flags %2"},
    LogMessage{LogMessageId::AddStoreFileResult, u"Attempt to add store file returning %1"},
    LogMessage{LogMessageId::RemovingStoreFile, u"Removing store file '%1'"},
    LogMessage{LogMessageId::RemoveStoreFileResult, u"Attempt to remove store file returning %1"},
    LogMessage{LogMessageId::CheckingDuplicateStoreFile, u"Checking for duplicate store file"},
    LogMessage{LogMessageId::DuplicateStoreFileResult,
               u"Check for duplicate store file returning %1"},
    LogMessage{LogMessageId::ReadingStoreList, u"Reading existing list of store files from '%1'"},
    LogMessage{LogMessageId::StoreListReadTotal, u"Read total of %1 existing store files"},
    LogMessage{LogMessageId::WritingStoreList, u"Writing list of store files to '%1'"},
    LogMessage{LogMessageId::StoreListWrittenTotal, u"Written %1 store files to list"},
    LogMessage{LogMessageId::CancelPressed, u"Cancel button pressed, ending wizard"},
    LogMessage{LogMessageId::PageWelcomeActive, u"**** Active page set to CPageWelcome"},
    LogMessage{LogMessageId::PageIntroActive, u"**** Active page set to CPageIntro"},
    LogMessage{LogMessageId::PageQmgrSelectActive, u"**** Active page set to CPageQmgrSelect"},
    LogMessage{LogMessageId::PageClientSelectActive, u"**** Active page set to CPageClientSelect"},
    LogMessage{LogMessageId::PageCheckActive, u"**** Active page set to CPageCheck"},
    LogMessage{LogMessageId::CheckSeparator,
               u"---------------------------------------------------------------------"},
    LogMessage{LogMessageId::TestingStoreFile, u"Testing store file '%1'"},
    LogMessage{LogMessageId::StoreFileNotValid, u"Store file not valid, failed with rc %1"},
    LogMessage{LogMessageId::CheckerCommandLine, u"Command line: '%1'"},
    LogMessage{LogMessageId::CheckerStandardOutput, u"Standard output:\n%1"},
    LogMessage{LogMessageId::CheckerStandardError, u"Standard error:\n%1"},
    LogMessage{LogMessageId::QmgrStoreFileValid, u"Store file for qmgr '%1' ('%2') is valid"},
    LogMessage{LogMessageId::ClientStoreFileValid, u"Client store file '%1' is valid"},
    LogMessage{LogMessageId::CheckerRunFailed,
               u"Chain check execution failed with %1, state left as %2"},
    LogMessage{LogMessageId::StoreFileNotChecked,
               u"Store file not checked because fTestAll set to %1 and existing state is %2"},
    LogMessage{LogMessageId::QmgrNotUsingSsl, u"* Qmgr '%1' not using SSL"},
    LogMessage{LogMessageId::StoreFileSpecified, u"* Store file '%1' specified for '%2'"},
    LogMessage{LogMessageId::EntriesTotal,
               u"* Total %1 entries, of which %2 have no associated file"},
    LogMessage{LogMessageId::PageCompleteActive, u"**** Active page set to CPageComplete"},
    // The list file's and the data directory's own faults.
    LogMessage{LogMessageId::StoreFileLeftOutOfList,
               u"Store file '%1' for qmgr '%2' left out of the list, which cannot record it"},
    LogMessage{LogMessageId::StoreFileNotAccepted,
               u"Store file '%1' not accepted, the list cannot record it: %2"},
    LogMessage{LogMessageId::StoreListNotWritten, u"List of store files not written to '%1': %2"},
    LogMessage{LogMessageId::DataDirectoryNotLocked,
               u"Data directory '%1' not locked against a second wizard: %2"},
};

// Also sorted by id for findRow. The welcome (4000) and completion (4005) topics have no row, so
// helpTopicFile gives nullopt for them; the queue manager and client store topics share one file.
constexpr std::array kHelpTopics{
    HelpTopic{HelpTopicId::IntroPage, u"mi10270_.htm"},
    HelpTopic{HelpTopicId::QmgrStorePage, u"mi10300_.htm"},
    HelpTopic{HelpTopicId::ClientStorePage, u"mi10300_.htm"},
    HelpTopic{HelpTopicId::CheckPage, u"mi10320_.htm"},
};

// Gives a row's enum id as its unsigned value, so findRow compares LogMessage and HelpTopic rows
// against one plain key type.
template <typename Row> unsigned idOf(const Row& row) {
    return static_cast<unsigned>(row.id);
}

// Binary search for the row with exactly `id`; the table must be sorted by ascending id, or
// lower_bound may pass over a row that is there. The pointer refers into the static table, so it
// stays valid for the whole run.
template <typename Row, std::size_t N>
const Row* findRow(const std::array<Row, N>& table, unsigned id) {
    // lower_bound gives the first row whose id is not below `id`: the row itself if present, else
    // the next larger one or the end.
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const Row& row, unsigned key) { return idOf(row) < key; });
    // Both tests are needed: 1204 runs past the last row (1203) to the end, while 1020 lands on
    // 1030 (PageWelcomeActive), a row that is there but not the one asked for.
    return it == table.end() || idOf(*it) != id ? nullptr : &*it;
}

} // namespace

// Every enumerator of LogMessageId has a row, so nullopt comes only for values cast in from
// outside the enumeration.
std::optional<std::u16string_view> logMessageText(LogMessageId id) {
    const LogMessage* row = findRow(kLogMessages, static_cast<unsigned>(id));
    return row ? std::optional(row->text) : std::nullopt;
}

std::optional<std::u16string_view> helpTopicFile(HelpTopicId id) {
    const HelpTopic* row = findRow(kHelpTopics, static_cast<unsigned>(id));
    return row ? std::optional(row->file) : std::nullopt;
}

// Tries the log messages first, then the help topics. The two id ranges (1000 to 1203 and 4000 to
// 4005) do not overlap, so the order never changes the result; casting any unsigned to these enums
// is valid because both have unsigned as underlying type.
std::optional<std::u16string_view> neutralString(unsigned id) {
    // For example 1007 finds "Found a total of %1 qmgrs" here, while 4001 misses and falls through
    // to the help topics.
    if (auto text = logMessageText(static_cast<LogMessageId>(id))) {
        return text;
    }
    // nullopt for ids in neither table, such as 2200, which lives in the user-interface table, or
    // 4000, the welcome topic without a page.
    return helpTopicFile(static_cast<HelpTopicId>(id));
}

} // namespace kvx::wizardres
