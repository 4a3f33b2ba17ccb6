// SPDX-License-Identifier: Apache-2.0
// Detail texts and the message catalogue.
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <locale.h>
#include <sstream>

#include <gtest/gtest.h>

#include "kvx/chain/catalogue.h"
#include "kvx/chain/checker.h"
#include "kvx/text/code_set.h"

namespace kvx::chain {
namespace {

struct HexCase {
    std::vector<std::uint8_t> bytes;
    std::string serial;     // bytes as stored, least significant first
    std::string thumbprint; // the same bytes in stored order
};

// Prints the expected serial text in quotes, so the empty case shows as ''.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << "'" << c.serial << "'";
}

class HexTextTest : public ::testing::TestWithParam<HexCase> {};

// {01, 02, 03} gives serial "0302 01": the bytes are reversed to 03 02 01, then split into
// four-digit groups with no blank after the last group. The thumbprint keeps the order, giving
// "0102 03".
TEST_P(HexTextTest, GroupsOfFourDigitsWithoutTrailingBlank) {
    EXPECT_EQ(formatSerialText(GetParam().bytes), GetParam().serial);
    EXPECT_EQ(formatThumbprintText(GetParam().bytes), GetParam().thumbprint);
}

INSTANTIATE_TEST_SUITE_P(
    Serials, HexTextTest,
    ::testing::Values(HexCase{{}, "", ""}, HexCase{{0xAB}, "AB", "AB"},
                      HexCase{{0x01, 0x02}, "0201", "0102"},
                      HexCase{{0x01, 0x02, 0x03}, "0302 01", "0102 03"},
                      HexCase{{0x0F, 0xA0, 0x00, 0xFF}, "FF00 A00F", "0FA0 00FF"}));

struct DateCase {
    const char* name;
    const char* locale;
    certstore::UtcTime time;
    std::string text;
    const char* timeZone = nullptr; // TZ while formatting; unchanged when null
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortDateTest : public ::testing::TestWithParam<DateCase> {};

// The user's short date of the UTC calendar day, with the year in full.
TEST_P(ShortDateTest, WritesTheUtcDayInTheUsersFormat) {
    const DateCase& c = GetParam();
    // A locale that is not installed fails the case with its name, rather than quietly formatting
    // in "C".
    const locale_t locale = ::newlocale(LC_ALL_MASK, c.locale, nullptr);
    ASSERT_NE(locale, locale_t{}) << c.locale << " is not installed";
    const char* savedZone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned. savedZone stays only to
    // decide later between restoring TZ and unsetting it.
    const std::string previousZone = savedZone != nullptr ? savedZone : "";
    if (c.timeZone != nullptr) {
        ::setenv("TZ", c.timeZone, 1);
        ::tzset();
    }
    // uselocale changes only the calling thread's locale. It is switched back before freelocale,
    // because a locale still in use must not be freed.
    const locale_t previous = ::uselocale(locale);
    const std::string text = formatShortDate(c.time);
    ::uselocale(previous);
    ::freelocale(locale);
    if (c.timeZone != nullptr) {
        savedZone != nullptr ? ::setenv("TZ", previousZone.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }
    EXPECT_EQ(text, c.text);
}

certstore::UtcTime utc(int year, int month, int day, int hour = 0, int minute = 0) {
    certstore::UtcTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

// In July, EST5EDT runs four hours behind UTC, so 01:30 UTC on 1 July is 21:30 on 30 June locally.
// 07/01 is still expected, since only the UTC day counts.
INSTANTIATE_TEST_SUITE_P(Dates, ShortDateTest,
                         ::testing::Values(
                             // Two-digit years would make 2115 read as 2015.
                             DateCase{"CLocaleYearInFull", "C", utc(2115, 1, 1), "01/01/2115"},
                             DateCase{"UsEnglish", "en_US.UTF-8", utc(2001, 3, 1), "03/01/2001"},
                             DateCase{"German", "de_DE.UTF-8", utc(2115, 12, 31), "31.12.2115"},
                             DateCase{"Japanese", "ja_JP.UTF-8", utc(2030, 7, 4),
                                      "2030\u5e7407\u670804\u65e5"},
                             // 23:30 UTC is already the next morning nine hours east: the UTC day
                             // is written, never the local one.
                             DateCase{"LateEveningUtcIsNextDayInTokyo", "C",
                                      utc(2026, 6, 30, 23, 30), "06/30/2026", "JST-9"},
                             DateCase{"EarlyMorningUtcIsPreviousDayInNewYork", "C",
                                      utc(2026, 7, 1, 1, 30), "07/01/2026", "EST5EDT"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(HexText, SerialLongerThan204BytesIsWrittenInFull) {
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    // Serial text for the 300 bytes 0 to 299, each cast to one byte.
    const std::string text = formatSerialText(bytes);
    // 300 bytes give 600 digits in 150 groups of four, with 149 blanks between them: 749
    // characters.
    EXPECT_EQ(text.size(), 300u * 2 + 149);
    // The last byte, 299 cast to one byte, is 0x2B, and it comes first because serials are written
    // reversed.
    EXPECT_EQ(text.substr(0, 9), "2B2A 2928"); // 299 = 0x12B, written first
    EXPECT_EQ(text.substr(text.size() - 4), "0100");
}

TEST(Catalogue, EveryLanguageHasEveryMessageWithTheEnglishInserts) {
    const auto count = [](std::string_view text, std::string_view what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string_view::npos;
             at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    for (int l = 0; l <= static_cast<int>(kLastLanguage); ++l) {
        const auto language = static_cast<Language>(l);
        for (std::uint32_t id = 100; id <= 117; ++id) {
            const std::string_view text = messageText(language, id);
            const std::string_view english = messageText(Language::English, id);
            SCOPED_TRACE("language " + std::to_string(l) + ", message " + std::to_string(id));
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(count(text, "%1"), count(english, "%1"));
            EXPECT_EQ(count(text, "%2"), count(english, "%2"));
            // No U+FFFD in the decoded text, so every message decodes as UTF-8 without replacement
            // characters.
            EXPECT_EQ(text::decodeUtf8(text).find(U'\uFFFD'), std::u32string::npos);
        }
    }
    // Ids 99 and 118 return empty text, marking both ends of the 100 to 117 range.
    EXPECT_TRUE(messageText(Language::English, 99).empty());
    EXPECT_TRUE(messageText(Language::English, 118).empty());
}

// The opening quote of every detail line stands in column 30 on the console, wide East Asian
// characters counting two columns.
TEST(Catalogue, DetailLinesOpenTheirQuoteInColumn30) {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    // Copied because the next setlocale call may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
    // A UTF-8 LC_CTYPE is needed for wcwidth to give East Asian characters a width of two.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    for (int l = 0; l <= static_cast<int>(kLastLanguage); ++l) {
        for (std::uint32_t id = 113; id <= 117; ++id) {
            const std::u32string text = text::decodeUtf8(messageText(static_cast<Language>(l), id));
            // Starting at 1 and adding each character's width up to the first quote puts that
            // quote after 29 columns of text, in column 30. wcwidth returns -1 for non-printable
            // characters, and that is counted as 0.
            int column = 1;
            for (const char32_t c : text) {
                if (c == U'\'') {
                    break;
                }
                column += std::max(0, ::wcwidth(static_cast<wchar_t>(c)));
            }
            EXPECT_EQ(column, 30) << "language " << l << ", message " << id;
        }
    }
    // Restores the previous LC_CTYPE so later tests run in the locale they started with.
    std::setlocale(LC_CTYPE, saved.c_str());
}

// The checker says what the wizard and its help say in the same language.
TEST(Catalogue, TermsAreTheWizardsOwn) {
    // In each case, fixed must occur in the message and old must not.
    const struct {
        Language language;
        std::uint32_t id;
        std::string_view fixed;
        std::string_view old;
    } cases[] = {
        {Language::German, 107, "nicht genügend Arbeitsspeicher", "genügend Speicher"},
        {Language::PortugueseBrazil, 114, "Requerente", "Assunto"},
        {Language::PortugueseBrazil, 105, "repositório de certificados", "armazenamento"},
        {Language::PortugueseBrazil, 106, "repositório de certificados", "armazenamento"},
        {Language::PortugueseBrazil, 113, "Repositório de certificados", "Armazenamento"},
        {Language::PortugueseBrazil, 108,
         "Falta o certificado do assinante '%1' do certificado a seguir.", "ausente"},
        {Language::Korean, 115, "발급자", "발행자"},
        {Language::Korean, 110, "인증서 체인 검사가 완료되었으나 일부 실패가 있습니다.",
         "일부 실패와 함께"},
        {Language::ChineseSimplified, 114, "证书使用者", "主题"},
        {Language::ChineseSimplified, 108, "以下证书缺少签名者证书 '%1'。", "缺失"},
        {Language::ChineseTraditional, 115, "簽發者", "發證者"},
        {Language::ChineseTraditional, 108, "下列憑證缺少簽署者憑證 '%1'。", "遺漏"},
        {Language::ChineseTraditional, 101, "命令", "指令"},
        {Language::Spanish, 101, "El comando", "mandato"},
        {Language::French, 108, "Il manque le certificat du signataire '%1' pour le certificat",
         "manquant"},
        {Language::Japanese, 110,
         "証明書チェーンの検査は完了しましたが、一部で障害が見つかりました。", "一部障害あり"},
    };
    for (const auto& c : cases) {
        const std::string_view text = messageText(c.language, c.id);
        SCOPED_TRACE(std::string(text));
        EXPECT_NE(text.find(c.fixed), std::string_view::npos);
        EXPECT_EQ(text.find(c.old), std::string_view::npos);
    }
}

TEST(Catalogue, LanguageFollowsTheLocaleName) {
    // Only the language part decides, except for Chinese, where TW and HK choose Traditional. The
    // code set and modifier do not matter, and unlisted languages such as nl, as well as C and
    // POSIX, fall back to English.
    const std::pair<const char*, Language> cases[] = {
        {"de_AT.UTF-8", Language::German},
        {"fr_CA", Language::French},
        {"it_IT.ISO-8859-1@euro", Language::Italian},
        {"es_MX.UTF-8", Language::Spanish},
        {"pt_BR.UTF-8", Language::PortugueseBrazil},
        {"ja_JP.eucJP", Language::Japanese},
        {"ko_KR.UTF-8", Language::Korean},
        {"zh_CN.GB18030", Language::ChineseSimplified},
        {"zh_TW.Big5", Language::ChineseTraditional},
        {"zh_HK.UTF-8", Language::ChineseTraditional},
        {"cs_CZ.ISO-8859-2", Language::Czech},
        {"hu_HU.UTF-8", Language::Hungarian},
        {"pl_PL", Language::Polish},
        {"ru_RU.KOI8-R", Language::Russian},
        {"ru_UA.UTF-8", Language::Russian},
        {"en_GB.UTF-8", Language::English},
        {"nl_NL.UTF-8", Language::English},
        {"C", Language::English},
        {"POSIX", Language::English},
    };
    for (const auto& [name, language] : cases) {
        EXPECT_EQ(languageFromLocaleName(name), language) << name;
    }
}

} // namespace
} // namespace kvx::chain
