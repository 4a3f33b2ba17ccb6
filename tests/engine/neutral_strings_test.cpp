// SPDX-License-Identifier: Apache-2.0
#include "kvx/wizardres/neutral_strings.h"
#include "kvx/wizardres/ui_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx::wizardres {
namespace {

std::u16string Text(std::optional<std::u16string_view> text) {
    return text ? std::u16string(*text) : u"<none>";
}

TEST(NeutralStringsTest, HelpTopicsAndLogMessagesAreSeparateRanges) {
    EXPECT_EQ(Text(helpTopicFile(HelpTopicId::IntroPage)), u"mi10270_.htm");
    EXPECT_EQ(Text(helpTopicFile(HelpTopicId::QmgrStorePage)), u"mi10300_.htm");
    EXPECT_EQ(Text(helpTopicFile(HelpTopicId::ClientStorePage)), u"mi10300_.htm");
    EXPECT_EQ(Text(helpTopicFile(HelpTopicId::CheckPage)), u"mi10320_.htm");
    // The welcome and completion pages ask for topics that have no string.
    EXPECT_EQ(Text(helpTopicFile(HelpTopicId::WelcomePage)), u"<none>");
    EXPECT_EQ(Text(helpTopicFile(HelpTopicId::CompletePage)), u"<none>");
    EXPECT_EQ(Text(helpTopicFile(static_cast<HelpTopicId>(1001))), u"<none>");
    EXPECT_EQ(Text(logMessageText(static_cast<LogMessageId>(4001))), u"<none>");

    EXPECT_EQ(Text(neutralString(4004)), u"mi10320_.htm");
    EXPECT_EQ(Text(neutralString(1124)), u"**** Active page set to CPageComplete");
    EXPECT_EQ(Text(logMessageText(LogMessageId::CheckerStandardOutput)), u"Standard output:\n%1");
    for (unsigned missing : {999u, 1020u, 1029u, 1031u, 1125u, 0u}) {
        EXPECT_EQ(Text(neutralString(missing)), u"<none>") << missing;
    }
}

// The enumerations are the keys by which code and translations find a text: every id must have
// its text, and the ids keep the numbers that logs and string tables already use.
TEST(NeutralStringsTest, EveryIdHasItsTextUnderItsNumber) {
    const struct {
        LogMessageId id;
        unsigned number;
    } logIds[] = {
        {LogMessageId::RunBanner, 1000},
        {LogMessageId::PageWelcomeActive, 1030},
        {LogMessageId::CheckSeparator, 1111},
        {LogMessageId::PageCompleteActive, 1124},
        {LogMessageId::StoreFileLeftOutOfList, 1200},
        {LogMessageId::DataDirectoryNotLocked, 1203},
    };
    for (const auto& [id, number] : logIds) {
        EXPECT_EQ(static_cast<unsigned>(id), number);
        EXPECT_NE(Text(logMessageText(id)), u"<none>") << number;
    }
    for (unsigned number = static_cast<unsigned>(UiStringId::DuplicateStoreCaption);
         number <= static_cast<unsigned>(UiStringId::ListNotSavedText); ++number) {
        EXPECT_NE(Text(englishMessageBoxText(static_cast<UiStringId>(number))), u"<none>")
            << number;
    }
    EXPECT_EQ(Text(englishMessageBoxText(UiStringId::StateReady)), u"<none>");
}

} // namespace
} // namespace kvx::wizardres
