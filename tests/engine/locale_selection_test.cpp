// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/locale_selection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <set>

namespace {

using namespace kvx::engine;

// Serves fixed user and system locale ids and a fixed installed set, and records every
// SetThreadLocale call so a test can check whether ChooseLocaleRow changed the thread locale.
class FakeLocaleSource final : public ILocaleSource {
public:
    FakeLocaleSource(std::uint32_t user, std::uint32_t system, std::set<std::uint32_t> installed)
        : m_user(user), m_system(system), m_installed(std::move(installed)) {}

    std::uint32_t UserDefaultLocaleId() const override { return m_user; }
    std::uint32_t SystemDefaultLocaleId() const override { return m_system; }
    // An id counts as installed only if it was in the set given at construction; an empty set
    // makes every id count as not installed.
    bool IsValidAndInstalled(std::uint32_t localeId) const override {
        return m_installed.count(localeId) != 0;
    }
    // Each call is appended rather than overwriting, so a test sees both whether the thread locale
    // was set and how many times.
    void SetThreadLocale(std::uint32_t localeId) override { threadLocales.push_back(localeId); }

    // Public so a test can compare the whole list of calls with its expected list in one
    // assertion.
    std::vector<std::uint32_t> threadLocales;

private:
    std::uint32_t m_user;
    std::uint32_t m_system;
    std::set<std::uint32_t> m_installed;
};

// One row of the parameterised table: the user and system ids fed to the fake, its installed set,
// the row ChooseLocaleRow must return, and the thread locale it must set.
struct SelectCase {
    const char* name;
    std::uint32_t user;
    std::uint32_t system;
    std::set<std::uint32_t> installed;
    int expectedRow;
    /// The thread locale set, or 0 when it must be left alone.
    std::uint32_t expectedThreadLocale;
};

// Lets gtest label a failing case by its name instead of printing the struct's bytes.
void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.name;
}

class ChooseLocaleRowTest : public testing::TestWithParam<SelectCase> {};

TEST_P(ChooseLocaleRowTest, ChoosesRowAndThreadLocale) {
    const SelectCase& c = GetParam();
    FakeLocaleSource source(c.user, c.system, c.installed);
    EXPECT_EQ(ChooseLocaleRow(source), c.expectedRow);
    // An expected thread locale of 0 becomes an empty list, so such cases also check that
    // SetThreadLocale was never called; a nonzero one must be the only call.
    const std::vector<std::uint32_t> expectedSet =
        c.expectedThreadLocale ? std::vector<std::uint32_t>{c.expectedThreadLocale}
                               : std::vector<std::uint32_t>{};
    EXPECT_EQ(source.threadLocales, expectedSet);
}

// Used as a fallback id that matches no row, so a case exercises only the other id.
constexpr std::uint32_t kDutch = 0x0413; // not a supported locale
// Collects the localeId of every table row, so cases that use it have every row's locale
// installed. The set is built once by an immediately invoked lambda.
const std::set<std::uint32_t> kAllRows = [] {
    std::set<std::uint32_t> ids;
    for (const LocaleRow& row : kLocaleTable)
        ids.insert(row.localeId);
    return ids;
}();

// The expected rows follow this order: an exact user row, then an exact system row, then the
// installed first row of the user's language, then the installed first row of the system's
// language, and otherwise row 0 with the thread locale left alone. In
// "UserLanguageNotInstalledSystemLanguage", user 0x0C07's language row is not installed, so the
// system id 0x0816 is tried, and its language row 0x0416 is installed: the result is row 4, with
// the thread locale set to 0x0416.
INSTANTIATE_TEST_SUITE_P(
    Locales, ChooseLocaleRowTest,
    testing::Values(
        SelectCase{"ExactUserEnglish", 0x0409, kDutch, kAllRows, 0, 0},
        SelectCase{"ExactUserGerman", 0x0407, 0x0409, kAllRows, 1, 0},
        SelectCase{"ExactUserPolishLastRow", 0x0415, kDutch, kAllRows, 13, 0},
        // Exact rows never need the locale installed and never change the thread locale.
        SelectCase{"ExactUserNotInstalled", 0x0411, kDutch, {}, 6, 0},
        SelectCase{"GermanAustriaByLanguage", 0x0C07, kDutch, kAllRows, 1, 0x0407},
        SelectCase{"GermanAustriaNotInstalled", 0x0C07, kDutch, {}, 0, 0},
        SelectCase{"ChineseHongKongTakesFirstChineseRow", 0x0C04, kDutch, kAllRows, 7, 0x0804},
        // Only the first row of the language counts, even when a later one is installed.
        SelectCase{"ChineseFirstRowNotInstalled", 0x0C04, kDutch, {0x0404}, 0, 0},
        SelectCase{"EnglishUkByLanguage", 0x0809, kDutch, kAllRows, 0, 0x0409},
        SelectCase{"EnglishUkNotInstalled", 0x0809, kDutch, {}, 0, 0},
        SelectCase{"UnsupportedUserExactSystem", kDutch, 0x040C, kAllRows, 9, 0},
        // An exact system row wins over the user's language.
        SelectCase{"ExactSystemBeforeUserLanguage", 0x0C0C, 0x0411, kAllRows, 6, 0},
        SelectCase{"SystemLanguage", kDutch, 0x0C07, kAllRows, 1, 0x0407},
        SelectCase{"UserLanguageNotInstalledSystemLanguage", 0x0C07, 0x0816, {0x0416}, 4, 0x0416},
        SelectCase{"SpanishModernSort", 0x0C0A, kDutch, kAllRows, 2, 0x040A},
        SelectCase{"NeutralGerman", 0x0007, 0x0000, kAllRows, 1, 0x0407},
        SelectCase{"NothingKnown", 0, 0, kAllRows, 0, 0}),
    [](const testing::TestParamInfo<SelectCase>& testCase) {
        // The case name becomes the test name's suffix, so each name must be unique and a valid
        // identifier.
        return std::string(testCase.param.name);
    });

// The codeset after '.' and the modifier after '@' are ignored. An unknown territory falls back to
// the language alone ("de_XX" gives the same id as "de"). "C", "POSIX", empty and unknown names
// give 0.
TEST(LocaleIds, PosixNamesMapToPlatformIdentifiers) {
    const std::map<std::string, std::uint32_t> cases{{"de_AT.UTF-8", 0x0C07},
                                                     {"zh_HK", 0x0C04},
                                                     {"en_GB.utf8@oxford", 0x0809},
                                                     {"de_DE@euro", 0x0407},
                                                     {"es_ES.UTF-8", 0x040A},
                                                     {"pt_PT", 0x0816},
                                                     {"de", 0x0007},
                                                     {"de_XX.UTF-8", 0x0007},
                                                     {"zh", 0x0004},
                                                     {"C", 0},
                                                     {"POSIX", 0},
                                                     {"C.UTF-8", 0},
                                                     {"", 0},
                                                     {"xx_YY", 0}};
    // Streaming the name labels each failure with the input that produced it.
    for (const auto& [name, id] : cases)
        EXPECT_EQ(LocaleIdFromPosixName(name), id) << name;
}

// Checks every table row against PosixNameFromLocaleId and PrimaryLanguage, so the table and the
// mapping functions cannot drift apart.
TEST(LocaleIds, EveryRowHasAPosixLocale) {
    // Without a name the row's locale could never be found installed or set.
    for (const LocaleRow& row : kLocaleTable) {
        const std::optional<std::string> name = PosixNameFromLocaleId(row.localeId);
        // ASSERT stops at the first row without a name, before *name is dereferenced.
        ASSERT_TRUE(name) << std::hex << row.localeId;
        EXPECT_EQ(*name, QString::fromUtf16(row.name).toStdString());
        EXPECT_EQ(PrimaryLanguage(row.localeId), row.primaryLanguage);
    }
    // An id that belongs to no row has no POSIX name.
    EXPECT_FALSE(PosixNameFromLocaleId(0x9999));
}

TEST(LocaleIds, EveryRowIsChosenExactlyByItsOwnPosixName) {
    // A user whose locale is a row's own must get that row even when no locale is installed
    // (exact rows need none) and without the thread locale being changed.
    for (std::size_t row = 0; row < kLocaleTable.size(); ++row) {
        const std::string name = QString::fromUtf16(kLocaleTable[row].name).toStdString();
        // Attaches the row's name to every failure in this iteration.
        SCOPED_TRACE(name);
        EXPECT_EQ(LocaleIdFromPosixName(name + ".UTF-8"), kLocaleTable[row].localeId);
        // With kDutch as the system id and nothing installed, only the exact user match can reach
        // this row.
        FakeLocaleSource source(LocaleIdFromPosixName(name + ".UTF-8"), kDutch, {});
        EXPECT_EQ(ChooseLocaleRow(source), static_cast<int>(row));
        EXPECT_TRUE(source.threadLocales.empty());
    }
}

// A fake environment, and the user locale name that must be read from it.
struct EnvCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::string expected;
};

void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

class PosixUserLocaleTest : public testing::TestWithParam<EnvCase> {};

// The fake getEnv returns nullopt for an unset variable, which keeps it distinct from a variable
// set to "". Both the raw name and its id through LocaleIdFromPosixName are checked.
TEST_P(PosixUserLocaleTest, FirstNonEmptyVariable) {
    CPosixLocaleSource::Options options;
    const auto env = GetParam().env;
    // The map is copied into the lambda, which options keeps after this statement.
    options.getEnv = [env](const char* variable) -> std::optional<std::string> {
        const auto it = env.find(variable);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // No system files are given, so nothing on disk can affect the user locale.
    options.systemLocaleFiles = {};
    const CPosixLocaleSource source(options);
    EXPECT_EQ(source.UserLocaleName(), GetParam().expected);
    EXPECT_EQ(source.UserDefaultLocaleId(), LocaleIdFromPosixName(GetParam().expected));
}

// LC_ALL wins over LC_MESSAGES and LANG, an empty variable passes on to the next one, and no
// variable at all gives "".
INSTANTIATE_TEST_SUITE_P(
    Environments, PosixUserLocaleTest,
    testing::Values(
        EnvCase{"LcAllFirst",
                {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}},
                "fr_FR.UTF-8"},
        EnvCase{"EmptyLcAllSkipped", {{"LC_ALL", ""}, {"LC_MESSAGES", "de_AT"}}, "de_AT"},
        EnvCase{"LangLast", {{"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"}, EnvCase{"NoneSet", {}, ""}),
    [](const testing::TestParamInfo<EnvCase>& testCase) {
        return std::string(testCase.param.name);
    });

// Files are read in the order given. The missing one and the one without LANG are passed over. In
// the third file, "export", the quotes and the trailing CR are stripped, which leaves de_AT.UTF-8.
TEST(PosixSystemLocale, LangFromFirstFileThatHasIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string noLang = dir.filePath("default_locale").toStdString();
    const std::string conf = dir.filePath("locale.conf").toStdString();
    std::ofstream(noLang) << "# no LANG here\nLC_TIME=en_GB.UTF-8\n";
    // The export prefix, the quotes and the CRLF ending are all present, so the parser must strip
    // all three.
    std::ofstream(conf) << "# comment\nexport LANG=\"de_AT.UTF-8\"\r\nLC_ALL=\n";

    CPosixLocaleSource::Options options;
    // Every variable reads as unset, which is why the user id below is 0.
    options.getEnv = [](const char*) { return std::optional<std::string>(); };
    options.systemLocaleFiles = {dir.filePath("missing").toStdString(), noLang, conf};
    const CPosixLocaleSource source(options);
    EXPECT_EQ(source.SystemLocaleName(), "de_AT.UTF-8");
    EXPECT_EQ(source.SystemDefaultLocaleId(), 0x0C07u);
    EXPECT_EQ(source.UserDefaultLocaleId(), 0u);
    // An id with no row and no POSIX name is reported as not installed.
    EXPECT_FALSE(source.IsValidAndInstalled(0x9999));
}

} // namespace
