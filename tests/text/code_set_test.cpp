// SPDX-License-Identifier: Apache-2.0
#include <ostream>

#include <gtest/gtest.h>

#include "kvx/text/code_set.h"

namespace kvx::text {
namespace {

// One parameterised case. operator<< prints only the name, so gtest's failure messages identify
// the case by it.
struct Conversion {
    const char* name;
    const char* codeSet;
    std::string utf8;
    std::string expected;
    friend std::ostream& operator<<(std::ostream& out, const Conversion& c) {
        return out << c.name;
    }
};

class FromUtf8 : public ::testing::TestWithParam<Conversion> {};

TEST_P(FromUtf8, Converts) {
    const CodeSet codeSet(GetParam().codeSet);
    EXPECT_EQ(codeSet.fromUtf8(GetParam().utf8), GetParam().expected);
    // The same text given as code points converts alike (when it is valid UTF-8).
    const auto codePoints = decodeUtf8(GetParam().utf8);
    if (codePoints.find(0xFFFD) == std::u32string::npos) {
        EXPECT_EQ(codeSet.fromCodePoints(codePoints), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromUtf8,
    ::testing::Values(
        Conversion{"Utf8Unchanged", "UTF-8", "Z\xC3\xBCrich \xE6\x97\xA5\xF0\x9F\x98\x80",
                   "Z\xC3\xBCrich \xE6\x97\xA5\xF0\x9F\x98\x80"},
        Conversion{"Utf8LowerCaseName", "utf8", "\xC3\xA9", "\xC3\xA9"},
        Conversion{"Utf8InvalidBytesEachBecomeQuestionMark", "UTF-8", "a\xFF\xC3z\xE2\x82",
                   "a??z??"},
        Conversion{"Utf8OverlongAndSurrogateRefused", "UTF-8", "\xC0\xAF\xED\xA0\x80", "?????"},
        Conversion{"Latin1", "ISO-8859-1", "Z\xC3\xBCrich", "Z\xFCrich"},
        Conversion{"Latin1LacksCharacters", "ISO-8859-1", "\xE2\x82\xAC\xE6\x97\xA5x", "??x"},
        Conversion{"Latin9HasEuro", "ISO-8859-15", "\xE2\x82\xAC", "\xA4"},
        Conversion{"Latin1InvalidUtf8", "ISO-8859-1", "\xFF\xC3\xA9", "?\xE9"},
        Conversion{"EucJp", "EUC-JP", "\xE6\x97\xA5", "\xC6\xFC"},
        Conversion{"StatefulShiftsBack", "ISO-2022-JP", "\xE6\x97\xA5", "\x1B$BF|\x1B(B"},
        Conversion{"UnknownCodeSetIsAscii", "NO-SUCH-CODESET", "a\xC3\xA9z", "a?z"},
        Conversion{"Empty", "ISO-8859-1", "", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CodeSet, CodePointsOutsideUnicodeBecomeQuestionMark) {
    const std::u32string bad{U'a', 0xD800, 0x110000, U'b'};
    // A surrogate and a value above U+10FFFF are not characters, so each gives one '?' in any code
    // set.
    EXPECT_EQ(CodeSet("UTF-8").fromCodePoints(bad), "a??b");
    EXPECT_EQ(CodeSet("ISO-8859-1").fromCodePoints(bad), "a??b");
}

TEST(CodeSet, DecodeUtf8MarksEachBadByte) {
    // The truncated sequence E2 82 yields two U+FFFD, one per byte, before 'z' and the four-byte
    // emoji decode normally.
    EXPECT_EQ(decodeUtf8("a\xE2\x82z\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0xFFFD, 0xFFFD, U'z', 0x1F600}));
    std::string out;
    // appendUtf8 writes a surrogate as U+FFFD (EF BF BD) and U+10FFFF as its four-byte form.
    appendUtf8(out, 0xDC00);
    appendUtf8(out, 0x10FFFF);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

TEST(CodeSet, WithoutControlsReplacesEachControlCharacterOfTheCodeSet) {
    struct Case {
        const char* codeSet;
        std::string text;
        std::string expected;
    };
    // C0 controls, DEL and C1 controls each become one '?'. The no-break space U+00A0 is kept, and
    // a lone lead byte is left as it is. In EUC-JP, 0x8E begins a two-byte character, so
    // "\x8e\xb1" is not a C1 control.
    const Case cases[] = {
        {"UTF-8", "a\nb\rc\td\x1b[2J\x7f", "a?b?c?d?[2J?"},
        {"UTF-8", std::string("nul\0x", 5), "nul?x"},
        {"UTF-8",
         "\xc2\x9b"
         "31m \xc2\x85",
         "?31m ?"}, // C1 controls: one '?' each
        {"UTF-8", "Z\xc3\xbcrich \xc2\xa0\xe6\x97\xa5", "Z\xc3\xbcrich \xc2\xa0\xe6\x97\xa5"},
        {"UTF-8", "\xc2", "\xc2"}, // no character: left as it is
        {"ISO-8859-1",
         "\x9b"
         "2J\x85\x1b\xe9\xa0",
         "?2J??\xe9\xa0"},
        {"EUC-JP", "\x8e\xb1\xc6\xfc\n", "\x8e\xb1\xc6\xfc?"}, // 0x8E starts a character
        {"NO-SUCH-CODESET", "a\x1b", "a?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeSet(c.codeSet).withoutControls(c.text), c.expected) << c.codeSet;
    }
}

TEST(CodeSet, FromCurrentLocaleNamesTheLocaleCodeSet) {
    // The "C" locale's code set is ASCII under some name.
    const auto codeSet = CodeSet::fromCurrentLocale();
    // Under the "C" locale the name is not empty, and ASCII passes through unchanged.
    EXPECT_FALSE(codeSet.name().empty());
    EXPECT_EQ(codeSet.fromUtf8("abc"), "abc");
}

} // namespace
} // namespace kvx::text
