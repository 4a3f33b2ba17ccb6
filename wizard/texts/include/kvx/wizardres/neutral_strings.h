// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string_view>

namespace kvx::wizardres {

/// The ids of the diagnostics log's messages; the texts stand beside them in the language-neutral
/// table (neutral_strings.cpp), the same whatever user-interface language is chosen.
enum class LogMessageId : unsigned {
    RunBanner = 1000,
    WizardStarting = 1001,
    LocaleIdentified = 1002,
    HelpTopicNotFound = 1003,
    DataDirectoryIdentified = 1004,
    EnumeratingQmgrs = 1005,
    QmgrFound = 1006,
    QmgrTotal = 1007,
    AddingStoreFile = 1008,
    UpdatingExistingEntry = 1009,
    AddStoreFileResult = 1010,
    RemovingStoreFile = 1011,
    RemoveStoreFileResult = 1012,
    CheckingDuplicateStoreFile = 1013,
    DuplicateStoreFileResult = 1014,
    ReadingStoreList = 1015,
    StoreListReadTotal = 1016,
    WritingStoreList = 1017,
    StoreListWrittenTotal = 1018,
    CancelPressed = 1019,
    PageWelcomeActive = 1030,
    PageIntroActive = 1050,
    PageQmgrSelectActive = 1070,
    PageClientSelectActive = 1090,
    PageCheckActive = 1110,
    CheckSeparator = 1111,
    TestingStoreFile = 1112,
    StoreFileNotValid = 1113,
    CheckerCommandLine = 1114,
    CheckerStandardOutput = 1115,
    CheckerStandardError = 1116,
    QmgrStoreFileValid = 1117,
    ClientStoreFileValid = 1118,
    CheckerRunFailed = 1119,
    StoreFileNotChecked = 1120,
    QmgrNotUsingSsl = 1121,
    StoreFileSpecified = 1122,
    EntriesTotal = 1123,
    PageCompleteActive = 1124,
    StoreFileLeftOutOfList = 1200,
    StoreFileNotAccepted = 1201,
    StoreListNotWritten = 1202,
    DataDirectoryNotLocked = 1203,
};

/// The help topics the pages ask for. The welcome and completion pages ask for topics that have
/// no help page.
enum class HelpTopicId : unsigned {
    WelcomePage = 4000,
    IntroPage = 4001,
    QmgrStorePage = 4002,
    ClientStorePage = 4003,
    CheckPage = 4004,
    CompletePage = 4005,
};

/// A string of the language-neutral table by its number: a log message or a help topic's file
/// name; nullopt when the table has no string with that id.
std::optional<std::u16string_view> neutralString(unsigned id);

/// A log message text with its "%1"/"%2" insert markers; nullopt for an id without text.
std::optional<std::u16string_view> logMessageText(LogMessageId id);

/// The help page file name of a help topic; nullopt for a topic without page.
std::optional<std::u16string_view> helpTopicFile(HelpTopicId id);

} // namespace kvx::wizardres
