// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/queue_manager_discovery.h"

#include "kvx/registry/registry.h"
#include "kvx/testsupport/engine/recording_log.h"
#include "kvx/testsupport/engine/user_interfaces.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace {

using namespace kvx::engine;

using kvx::testsupport::LogEntry;
using kvx::testsupport::RecordingLog;
using kvx::testsupport::RecordingUserInterface;

// Export-file header prepended to every case so that parseRegistry accepts the text.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n";
// The closing bracket is left off so that Qmgr can append "\subkey]" and an empty case can append
// just "]".
constexpr const char* kQmgrs =
    "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion\\Configuration\\QueueManager";

/// A queue manager subkey with the given values (nullptr leaves a value out).
std::string Qmgr(const std::string& subkey, const char* name, const char* prefix,
                 const char* directory) {
    // Values are inserted as raw registry-file syntax, so callers pass the quoted, dword: or
    // hex(2): form themselves.
    std::string text = std::string(kQmgrs) + "\\" + subkey + "]\n";
    if (name)
        text += std::string("\"Name\"=") + name + "\n";
    if (prefix)
        text += std::string("\"Prefix\"=") + prefix + "\n";
    if (directory)
        text += std::string("\"Directory\"=") + directory + "\n";
    return text;
}

// One entry that discovery must produce: its name and its proposed default store path.
struct ExpectedQmgr {
    std::string name;
    std::string defaultStorePath;
};

struct DiscoveryCase {
    const char* caseName;
    std::string registry;
    std::vector<ExpectedQmgr> expected;
};

void PrintTo(const DiscoveryCase& c, std::ostream* os) {
    *os << c.caseName;
}

class DiscoveryTest : public testing::TestWithParam<DiscoveryCase> {};

// Parses each case's registry text, runs DiscoverQueueManagers into a fresh CStoreList, and checks
// the returned count, every entry in order, and the log.
TEST_P(DiscoveryTest, ListsQueueManagersInRegistryOrder) {
    const DiscoveryCase& c = GetParam();
    const auto registry = kvx::registry::parseRegistry(std::string(kHeader) + c.registry);
    RecordingLog log;
    RecordingUserInterface ui;
    StoreEntryContext context;
    context.registry = registry.get();
    CStoreList list(log, ui, context);

    const int count = DiscoverQueueManagers(*registry, list, log, context);

    ASSERT_EQ(count, static_cast<int>(c.expected.size()));
    ASSERT_EQ(list.GetStoreList().size(), c.expected.size());
    std::vector<std::string> found1006;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const CStoreEntry& entry = *list.GetStoreList()[i];
        EXPECT_EQ(entry.qmgrName.toStdString(), c.expected[i].name);
        EXPECT_EQ(entry.defaultStorePath.toStdString(), c.expected[i].defaultStorePath);
        // Discovered entries carry only a proposed default path; their storePath stays empty.
        EXPECT_TRUE(entry.storePath.isEmpty());
        EXPECT_EQ(entry.state, StoreState::UNKNOWN);
        EXPECT_EQ(entry.flags, kEntryCreated);
        // Strips "/ssl/key.sto" to get back the queue manager directory that QmgrFound logs as its
        // second insert, e.g. "/p/Qmgrs/a/ssl/key.sto" gives "QM1|/p/Qmgrs/a".
        const std::string dir = c.expected[i].defaultStorePath.substr(
            0, c.expected[i].defaultStorePath.size() - std::string("/ssl/key.sto").size());
        found1006.push_back(c.expected[i].name + "|" + dir);
    }
    // QmgrFound must be logged once for each kept entry, in list order. Skipped and merged subkeys
    // produce none.
    EXPECT_EQ(log.Of(LogMessageId::QmgrFound), found1006);
    EXPECT_EQ(log.Of(LogMessageId::EnumeratingQmgrs).size(), 1u);
    EXPECT_EQ(log.Of(LogMessageId::QmgrTotal),
              std::vector<std::string>{std::to_string(c.expected.size())});
    // Skipped subkeys open no message box.
    EXPECT_TRUE(ui.boxes.empty());
}

// One character longer than the longest accepted name: 255 characters are kept and 256 are
// skipped.
const std::string kLongName(256, 'N');

// The default path is Prefix + "/Qmgrs/" + Directory + "/ssl/key.sto", and if either value is
// missing only "/ssl/key.sto" remains. Subkeys written as c, A, b come out as A, b, c, that is, by
// subkey name without regard to case. Names are compared case-sensitively, so QM1 and qm1 are two
// entries. hex(2) values count as text.
INSTANTIATE_TEST_SUITE_P(
    Registries, DiscoveryTest,
    testing::Values(
        DiscoveryCase{"ProductNotInstalled", "", {}},
        DiscoveryCase{"NoQueueManagerKey",
                      "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\n"
                      "\"WorkPath\"=\"/w\"\n",
                      {}},
        DiscoveryCase{"EmptyQueueManagerKey", std::string(kQmgrs) + "]\n", {}},
        // The name comes from "Name", not from the subkey or the directory.
        DiscoveryCase{"NameFromValue",
                      Qmgr("Other", "\"QM.A\"", "\"/data\"", "\"QM!A\""),
                      {{"QM.A", "/data/Qmgrs/QM!A/ssl/key.sto"}}},
        DiscoveryCase{"RegistryOrderNotFileOrder",
                      Qmgr("c", "\"QM3\"", "\"/p\"", "\"c\"") +
                          Qmgr("A", "\"QM1\"", "\"/p\"", "\"a\"") +
                          Qmgr("b", "\"QM2\"", "\"/p\"", "\"b\""),
                      {{"QM1", "/p/Qmgrs/a/ssl/key.sto"},
                       {"QM2", "/p/Qmgrs/b/ssl/key.sto"},
                       {"QM3", "/p/Qmgrs/c/ssl/key.sto"}}},
        DiscoveryCase{"MissingNameSkipped",
                      Qmgr("A", nullptr, "\"/p\"", "\"a\"") +
                          Qmgr("B", "\"QM2\"", "\"/p\"", "\"b\""),
                      {{"QM2", "/p/Qmgrs/b/ssl/key.sto"}}},
        DiscoveryCase{"NameNotTextSkipped", Qmgr("A", "dword:00000001", "\"/p\"", "\"a\""), {}},
        DiscoveryCase{"NameTooLongSkipped",
                      Qmgr("A", ("\"" + kLongName + "\"").c_str(), "\"/p\"", "\"a\""),
                      {}},
        DiscoveryCase{"LongestNameKept",
                      Qmgr("A", ("\"" + kLongName.substr(1) + "\"").c_str(), "\"/p\"", "\"a\""),
                      {{kLongName.substr(1), "/p/Qmgrs/a/ssl/key.sto"}}},
        DiscoveryCase{
            "MissingPrefix", Qmgr("A", "\"QM1\"", nullptr, "\"a\""), {{"QM1", "/ssl/key.sto"}}},
        DiscoveryCase{
            "MissingDirectory", Qmgr("A", "\"QM1\"", "\"/p\"", nullptr), {{"QM1", "/ssl/key.sto"}}},
        DiscoveryCase{
            "ExpandStringValues",
            Qmgr("A", "hex(2):51,00,4d,00,31,00,00,00", "hex(2):2f,00,70,00,00,00", "\"a\""),
            {{"QM1", "/p/Qmgrs/a/ssl/key.sto"}}},
        // The second subkey with an equal name is merged into the first and not counted.
        DiscoveryCase{
            "DuplicateNameOnce",
            Qmgr("A", "\"QM1\"", "\"/p\"", "\"first\"") +
                Qmgr("B", "\"QM1\"", "\"/p\"", "\"second\"") +
                Qmgr("C", "\"qm1\"", "\"/p\"", "\"third\""),
            {{"QM1", "/p/Qmgrs/first/ssl/key.sto"}, {"qm1", "/p/Qmgrs/third/ssl/key.sto"}}},
        // A subkey name the platform could not enumerate does not hide the ones after it.
        DiscoveryCase{"OverlongSubkeyNamePassedOver",
                      Qmgr("A", "\"QM1\"", "\"/p\"", "\"a\"") +
                          Qmgr(std::string(512, 'B'), "\"QM2\"", "\"/p\"", "\"b\"") +
                          Qmgr("C", "\"QM3\"", "\"/p\"", "\"c\""),
                      {{"QM1", "/p/Qmgrs/a/ssl/key.sto"}, {"QM3", "/p/Qmgrs/c/ssl/key.sto"}}}),
    [](const testing::TestParamInfo<DiscoveryCase>& testCase) {
        return std::string(testCase.param.caseName);
    });

// Checks the full log for two subkeys with one name. The second passes the duplicate-file check,
// is then merged through UpdatingExistingEntry with AddStoreFileResult FALSE, gets no QmgrFound,
// and leaves the total at 1.
TEST(Discovery, LogsEachQueueManagerAfterTheStoreListMessages) {
    const auto registry = kvx::registry::parseRegistry(std::string(kHeader) +
                                                       Qmgr("A", "\"QM1\"", "\"/p\"", "\"a\"") +
                                                       Qmgr("B", "\"QM1\"", "\"/p\"", "\"b\""));
    RecordingLog log;
    RecordingUserInterface ui;
    StoreEntryContext context;
    CStoreList list(log, ui, context);

    // The return value is not checked here; the log sequence alone is compared.
    DiscoverQueueManagers(*registry, list, log, context);

    const std::vector<std::string> expected{
        LogEntry(LogMessageId::EnumeratingQmgrs),
        LogEntry(LogMessageId::CheckingDuplicateStoreFile),
        LogEntry(LogMessageId::DuplicateStoreFileResult, "FALSE"),
        LogEntry(LogMessageId::AddingStoreFile, "", "QM1"),
        LogEntry(LogMessageId::AddStoreFileResult, "TRUE"),
        LogEntry(LogMessageId::QmgrFound, "QM1", "/p/Qmgrs/a"),
        LogEntry(LogMessageId::CheckingDuplicateStoreFile),
        LogEntry(LogMessageId::DuplicateStoreFileResult, "FALSE"),
        LogEntry(LogMessageId::AddingStoreFile, "", "QM1"),
        LogEntry(LogMessageId::UpdatingExistingEntry, "-1", "1"),
        LogEntry(LogMessageId::AddStoreFileResult, "FALSE"),
        LogEntry(LogMessageId::QmgrTotal, "1")};
    EXPECT_EQ(log.entries, expected);
}

} // namespace
