// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/locale_selection.h"

#include "kvx/posix/locale_env.h"

#include <QLocale>

#include <clocale>
#include <fstream>
#include <locale.h>

namespace kvx::engine {

namespace {

// One row of the name-to-identifier table. Names hold only language and territory, the form that
// StripCodeSetAndModifier produces.
struct NamedLocale {
    std::string_view name;
    std::uint32_t localeId;
};

// The platform's identifiers of the usual locales. Where one name has two identifiers (es_ES:
// traditional 0x040A and modern 0x0C0A sort order), the name maps to the first and the second is
// still found by identifier. Each name of a row of kLocaleTable must map to that row's own
// identifier, so that a user of that locale finds the row exactly.
constexpr NamedLocale kNamedLocales[] = {
    {"ar_SA", 0x0401}, {"bg_BG", 0x0402}, {"ca_ES", 0x0403}, {"zh_TW", 0x0404}, {"cs_CZ", 0x0405},
    {"da_DK", 0x0406}, {"de_DE", 0x0407}, {"el_GR", 0x0408}, {"en_US", 0x0409}, {"es_ES", 0x040A},
    {"es_ES", 0x0C0A}, {"fi_FI", 0x040B}, {"fr_FR", 0x040C}, {"he_IL", 0x040D}, {"hu_HU", 0x040E},
    {"is_IS", 0x040F}, {"it_IT", 0x0410}, {"ja_JP", 0x0411}, {"ko_KR", 0x0412}, {"nl_NL", 0x0413},
    {"nb_NO", 0x0414}, {"pl_PL", 0x0415}, {"pt_BR", 0x0416}, {"ro_RO", 0x0418}, {"ru_RU", 0x0419},
    {"hr_HR", 0x041A}, {"sk_SK", 0x041B}, {"sq_AL", 0x041C}, {"sv_SE", 0x041D}, {"th_TH", 0x041E},
    {"tr_TR", 0x041F}, {"id_ID", 0x0421}, {"uk_UA", 0x0422}, {"be_BY", 0x0423}, {"sl_SI", 0x0424},
    {"et_EE", 0x0425}, {"lv_LV", 0x0426}, {"lt_LT", 0x0427}, {"vi_VN", 0x042A}, {"hi_IN", 0x0439},
    {"zh_CN", 0x0804}, {"de_CH", 0x0807}, {"en_GB", 0x0809}, {"es_MX", 0x080A}, {"fr_BE", 0x080C},
    {"it_CH", 0x0810}, {"nl_BE", 0x0813}, {"nn_NO", 0x0814}, {"pt_PT", 0x0816}, {"sv_FI", 0x081D},
    {"zh_HK", 0x0C04}, {"de_AT", 0x0C07}, {"en_AU", 0x0C09}, {"fr_CA", 0x0C0C}, {"zh_SG", 0x1004},
    {"de_LU", 0x1007}, {"en_CA", 0x1009}, {"es_GT", 0x100A}, {"fr_CH", 0x100C}, {"zh_MO", 0x1404},
    {"de_LI", 0x1407}, {"en_NZ", 0x1409}, {"es_CR", 0x140A}, {"fr_LU", 0x140C}, {"en_IE", 0x1809},
    {"es_PA", 0x180A}, {"en_ZA", 0x1C09}, {"es_DO", 0x1C0A}, {"es_VE", 0x200A}, {"es_CO", 0x240A},
    {"es_PE", 0x280A}, {"es_AR", 0x2C0A}, {"es_EC", 0x300A}, {"es_CL", 0x340A}, {"en_PH", 0x3409},
    {"es_UY", 0x380A}, {"es_PY", 0x3C0A}, {"es_BO", 0x400A}, {"en_IN", 0x4009}, {"es_SV", 0x440A},
    {"en_SG", 0x4809}, {"es_HN", 0x480A}, {"es_NI", 0x4C0A}, {"es_PR", 0x500A}, {"es_US", 0x540A},
};

// Maps a bare language code to a primary-language value; this is used only when the full name is
// not in kNamedLocales.
struct LanguageCode {
    std::string_view language;
    std::uint32_t primaryLanguage;
};

// The codes nb, nn and no share one value, so all three lead to the same language.
constexpr LanguageCode kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D},
    {"th", 0x1E}, {"tr", 0x1F}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24},
    {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"vi", 0x2A}, {"hi", 0x39},
};

/// "de_AT.UTF-8@euro" -> "de_AT".
std::string_view StripCodeSetAndModifier(std::string_view name) {
    // Cuts at whichever of '.' or '@' comes first, so "de_AT@euro" and "de_AT.UTF-8" both give
    // "de_AT". A name with neither character is returned whole.
    const std::size_t cut = name.find_first_of(".@");
    return cut == std::string_view::npos ? name : name.substr(0, cut);
}

/// The value of LANG in a shell-style assignment file, quotes removed; empty when absent.
std::string LangFromFile(const std::string& path) {
    // A file that cannot be opened yields no lines, so the result is empty, just as for a file
    // without LANG.
    std::ifstream in(path);
    std::string line;
    std::string lang;
    while (std::getline(in, line)) {
        std::string_view view = line;
        // Leading blanks and an "export " prefix are skipped, so "  export LANG=x" counts.
        // "LANGUAGE=" does not start with "LANG=" and is passed over.
        while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
            view.remove_prefix(1);
        if (view.starts_with("export "))
            view.remove_prefix(7);
        if (!view.starts_with("LANG="))
            continue;
        view.remove_prefix(5);
        // Trailing CR, space and tab are removed before the quote check, so CR LF line endings do
        // not hide the closing quote. For example, LANG="fr_FR.UTF-8" followed by CR gives
        // fr_FR.UTF-8.
        while (!view.empty() && (view.back() == '\r' || view.back() == ' ' || view.back() == '\t'))
            view.remove_suffix(1);
        // Quotes are removed only when both ends hold the same quote character; a mismatched pair
        // stays in the value.
        if (view.size() >= 2 && (view.front() == '"' || view.front() == '\'') &&
            view.back() == view.front())
            view = view.substr(1, view.size() - 2);
        lang = std::string(view); // the last assignment wins, as in the shell
    }
    return lang;
}

/// Creates a C library locale for the name, trying the UTF-8 variants first since those are
/// the ones normally generated. Null when the system has none.
locale_t NewLocaleFor(const std::string& posixName) {
    // Tries ".UTF-8", then ".utf8", then the bare name, and returns the first locale that
    // newlocale accepts. The caller must release it with freelocale.
    for (const char* suffix : {".UTF-8", ".utf8", ""}) {
        const std::string candidate = posixName + suffix;
        if (locale_t made = ::newlocale(LC_ALL_MASK, candidate.c_str(), static_cast<locale_t>(0)))
            return made;
    }
    return static_cast<locale_t>(0);
}

} // namespace

// Looks for the exact name first, then for the language alone. For example, "de_AT.UTF-8" becomes
// "de_AT" and gives 0x0C07. "de_BE" is not listed, so its language "de" gives 0x07. An empty or
// unknown name gives 0, because find('_') returning npos keeps the whole name as the language.
std::uint32_t LocaleIdFromPosixName(std::string_view posixName) {
    const std::string_view name = StripCodeSetAndModifier(posixName);
    for (const NamedLocale& known : kNamedLocales) {
        if (known.name == name)
            return known.localeId;
    }
    const std::string_view language = name.substr(0, name.find('_'));
    for (const LanguageCode& code : kLanguages) {
        if (code.language == language)
            return code.primaryLanguage;
    }
    return 0;
}

// Returns the name of the first row with this identifier, so both es_ES identifiers give "es_ES".
// An identifier that is not listed gives nullopt.
std::optional<std::string> PosixNameFromLocaleId(std::uint32_t localeId) {
    for (const NamedLocale& known : kNamedLocales) {
        if (known.localeId == localeId)
            return std::string(known.name);
    }
    return std::nullopt;
}

CPosixLocaleSource::CPosixLocaleSource() : CPosixLocaleSource(Options{}) {}

CPosixLocaleSource::CPosixLocaleSource(Options options) : m_options(std::move(options)) {}

// Runs only if SetThreadLocale installed a locale. The thread is switched back to the global
// locale before that locale is freed, because a locale must not be freed while a thread uses it.
CPosixLocaleSource::~CPosixLocaleSource() {
    if (m_threadLocale != nullptr) {
        ::uselocale(LC_GLOBAL_LOCALE);
        ::freelocale(static_cast<locale_t>(m_threadLocale));
    }
}

// An injected getEnv replaces the process environment for the lookup.
std::string CPosixLocaleSource::UserLocaleName() const {
    return m_options.getEnv ? posix::messagesLocaleName(m_options.getEnv)
                            : posix::messagesLocaleName();
}

// Files are tried in the order given, and the first one with a non-empty LANG wins. When none has
// one, the result is empty, which LocaleIdFromPosixName turns into 0.
std::string CPosixLocaleSource::SystemLocaleName() const {
    for (const std::string& file : m_options.systemLocaleFiles) {
        std::string lang = LangFromFile(file);
        if (!lang.empty())
            return lang;
    }
    return {};
}

std::uint32_t CPosixLocaleSource::UserDefaultLocaleId() const {
    return LocaleIdFromPosixName(UserLocaleName());
}

std::uint32_t CPosixLocaleSource::SystemDefaultLocaleId() const {
    return LocaleIdFromPosixName(SystemLocaleName());
}

// An identifier counts only if kNamedLocales names it and newlocale accepts one of the three
// variants. The test locale is freed at once.
bool CPosixLocaleSource::IsValidAndInstalled(std::uint32_t localeId) const {
    const std::optional<std::string> name = PosixNameFromLocaleId(localeId);
    if (!name)
        return false;
    locale_t made = NewLocaleFor(*name);
    if (made == static_cast<locale_t>(0))
        return false;
    ::freelocale(made);
    return true;
}

// Does nothing when the identifier has no name or no locale can be made for it. The new locale is
// made current before the old one is freed, so the thread is never left on a freed locale. Qt's
// default locale is then set to the same name.
void CPosixLocaleSource::SetThreadLocale(std::uint32_t localeId) {
    const std::optional<std::string> name = PosixNameFromLocaleId(localeId);
    if (!name)
        return;
    locale_t made = NewLocaleFor(*name);
    if (made == static_cast<locale_t>(0))
        return;
    ::uselocale(made);
    if (m_threadLocale != nullptr)
        ::freelocale(static_cast<locale_t>(m_threadLocale));
    m_threadLocale = made;
    QLocale::setDefault(QLocale(QString::fromStdString(*name)));
}

// Works in two passes over the user identifier and then the system identifier. The first pass
// looks for an exact identifier in kLocaleTable and does not touch the thread locale. The second
// pass matches on primary language and, when it finds a row, also makes that row's locale current
// for the thread. Row 0 is returned when nothing matches.
int ChooseLocaleRow(ILocaleSource& source) {
    const std::uint32_t user = source.UserDefaultLocaleId();
    const std::uint32_t system = source.SystemDefaultLocaleId();
    for (std::uint32_t exact : {user, system}) {
        for (std::size_t row = 0; row < kLocaleTable.size(); ++row) {
            if (kLocaleTable[row].localeId == exact)
                return static_cast<int>(row);
        }
    }
    for (std::uint32_t localeId : {user, system}) {
        const std::uint32_t language = PrimaryLanguage(localeId);
        for (std::size_t row = 0; row < kLocaleTable.size(); ++row) {
            if (kLocaleTable[row].primaryLanguage != language)
                continue;
            // Only the first row of the language is considered.
            if (source.IsValidAndInstalled(kLocaleTable[row].localeId)) {
                source.SetThreadLocale(kLocaleTable[row].localeId);
                return static_cast<int>(row);
            }
            // The search stops after the language's first row whether or not that locale is
            // installed; later rows of the same language are never tried.
            break;
        }
    }
    return 0;
}

} // namespace kvx::engine
