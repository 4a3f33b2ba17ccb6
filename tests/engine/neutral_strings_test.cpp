// SPDX-License-Identifier: Apache-2.0
#include "kvx/wizardres/neutral_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx::wizardres {
namespace {

std::u16string Text(std::optional<std::u16string_view> text) {
    return text ? std::u16string(*text) : u"<none>";
}

TEST(NeutralStringsTest, HelpTopicsAndLogMessagesAreSeparateRanges) {
    EXPECT_EQ(Text(helpTopicFile(4001)), u"mi10270_.htm");
    EXPECT_EQ(Text(helpTopicFile(4002)), u"mi10300_.htm");
    EXPECT_EQ(Text(helpTopicFile(4003)), u"mi10300_.htm");
    EXPECT_EQ(Text(helpTopicFile(4004)), u"mi10320_.htm");
    // The welcome and completion pages ask for topics that have no string.
    EXPECT_EQ(Text(helpTopicFile(4000)), u"<none>");
    EXPECT_EQ(Text(helpTopicFile(4005)), u"<none>");
    EXPECT_EQ(Text(helpTopicFile(1001)), u"<none>");
    EXPECT_EQ(Text(logMessageText(4001)), u"<none>");

    EXPECT_EQ(Text(neutralString(4004)), u"mi10320_.htm");
    EXPECT_EQ(Text(neutralString(1124)), u"**** Active page set to CPageComplete");
    EXPECT_EQ(Text(logMessageText(1115)), u"Standard output:\n%1");
    for (unsigned missing : {999u, 1020u, 1029u, 1031u, 1125u, 0u}) {
        EXPECT_EQ(Text(neutralString(missing)), u"<none>") << missing;
    }
}

} // namespace
} // namespace kvx::wizardres
