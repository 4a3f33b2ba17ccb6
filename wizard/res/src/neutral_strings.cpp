// SPDX-License-Identifier: Apache-2.0
#include "kvx/wizardres/neutral_strings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kvx::wizardres {
namespace {

// Pairs an id with a view of a string literal, so the view stays valid for the whole program.
struct NeutralString {
    unsigned id;
    std::u16string_view text;
};

// Sorted by id. "\n" in 1115 and 1116 is a line feed inside the message.
constexpr std::array kLogMessages{
    NeutralString{1000, u"*********************************************************************"},
    NeutralString{1001, u"Starting the Check Corvane Tessel Certificate Store Wizard"},
    NeutralString{1002, u"Supported locale identified as '%1' (index %2)"},
    NeutralString{1003, u"Help topic '%1' not found, full path '%2'"},
    NeutralString{1004, u"Data directory identified as '%1'"},
    NeutralString{1005, u"Enumerating queue managers"},
    NeutralString{1006, u"Qmgr '%1' found, directory '%2'"},
    NeutralString{1007, u"Found a total of %1 qmgrs"},
    NeutralString{1008, u"Adding store file '%1' for qmgr '%2'"},
    NeutralString{1009, u"Updating existing entry with state %1 and flags %2"},
    NeutralString{1010, u"Attempt to add store file returning %1"},
    NeutralString{1011, u"Removing store file '%1'"},
    NeutralString{1012, u"Attempt to remove store file returning %1"},
    NeutralString{1013, u"Checking for duplicate store file"},
    NeutralString{1014, u"Check for duplicate store file returning %1"},
    NeutralString{1015, u"Reading existing list of store files from '%1'"},
    NeutralString{1016, u"Read total of %1 existing store files"},
    NeutralString{1017, u"Writing list of store files to '%1'"},
    NeutralString{1018, u"Written %1 store files to list"},
    NeutralString{1019, u"Cancel button pressed, ending wizard"},
    NeutralString{1030, u"**** Active page set to CPageWelcome"},
    NeutralString{1050, u"**** Active page set to CPageIntro"},
    NeutralString{1070, u"**** Active page set to CPageQmgrSelect"},
    NeutralString{1090, u"**** Active page set to CPageClientSelect"},
    NeutralString{1110, u"**** Active page set to CPageCheck"},
    NeutralString{1111, u"---------------------------------------------------------------------"},
    NeutralString{1112, u"Testing store file '%1'"},
    NeutralString{1113, u"Store file not valid, failed with rc %1"},
    NeutralString{1114, u"Command line: '%1'"},
    NeutralString{1115, u"Standard output:\n%1"},
    NeutralString{1116, u"Standard error:\n%1"},
    NeutralString{1117, u"Store file for qmgr '%1' ('%2') is valid"},
    NeutralString{1118, u"Client store file '%1' is valid"},
    NeutralString{1119, u"Chain check execution failed with %1, state left as %2"},
    NeutralString{1120,
                  u"Store file not checked because fTestAll set to %1 and existing state is %2"},
    NeutralString{1121, u"* Qmgr '%1' not using SSL"},
    NeutralString{1122, u"* Store file '%1' specified for '%2'"},
    NeutralString{1123, u"* Total %1 entries, of which %2 have no associated file"},
    NeutralString{1124, u"**** Active page set to CPageComplete"},
    // The list file's and the data directory's own faults.
    NeutralString{1200,
                  u"Store file '%1' for qmgr '%2' left out of the list, which cannot record it"},
    NeutralString{1201, u"Store file '%1' not accepted, the list cannot record it: %2"},
    NeutralString{1202, u"List of store files not written to '%1': %2"},
    NeutralString{1203, u"Data directory '%1' not locked against a second wizard: %2"},
};

// Sorted by id as findIn needs. Ids 4002 and 4003 name the same page file.
constexpr std::array kHelpTopics{
    NeutralString{4001, u"mi10270_.htm"},
    NeutralString{4002, u"mi10300_.htm"},
    NeutralString{4003, u"mi10300_.htm"},
    NeutralString{4004, u"mi10320_.htm"},
};

// Binary search over a table that must be sorted by ascending, unique id; an unsorted table would
// miss entries. Example: 1020 stops at 1030, whose id differs, so the result is nullopt; 1300 runs
// past the end and also gives nullopt.
template <typename Table>
std::optional<std::u16string_view> findIn(const Table& table, unsigned id) {
    const auto it =
        std::lower_bound(std::begin(table), std::end(table), id,
                         [](const NeutralString& s, unsigned key) { return s.id < key; });
    // lower_bound gives the first entry not below `id`, so an exact match must still be checked.
    if (it == std::end(table) || it->id != id) {
        return std::nullopt;
    }
    return it->text;
}

} // namespace

// The table also holds 1200..1203, so those ids are log messages too.
std::optional<std::u16string_view> logMessageText(unsigned id) {
    return findIn(kLogMessages, id);
}

std::optional<std::u16string_view> helpTopicFile(unsigned id) {
    return findIn(kHelpTopics, id);
}

// The log table is searched first and the help topics second; an id in neither table gives
// nullopt.
std::optional<std::u16string_view> neutralString(unsigned id) {
    if (auto text = logMessageText(id)) {
        return text;
    }
    return helpTopicFile(id);
}

} // namespace kvx::wizardres
