// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::engine {

/// One supported locale: the wizard's dialogs, strings and help pages exist in exactly these.
struct LocaleRow {
    std::uint32_t localeId;
    std::uint32_t primaryLanguage;
    /// Locale name, also the name of the locale's help directory.
    const char16_t* name;
};

/// The supported locales, searched in this order; row 0 (en_US) is the fall-back.
inline constexpr std::array<LocaleRow, 14> kLocaleTable{{
    {0x0409, 0x09, u"en_US"},
    {0x0407, 0x07, u"de_DE"},
    {0x040A, 0x0A, u"es_ES"},
    {0x0410, 0x10, u"it_IT"},
    {0x0416, 0x16, u"pt_BR"},
    {0x0412, 0x12, u"ko_KR"},
    {0x0411, 0x11, u"ja_JP"},
    {0x0804, 0x04, u"zh_CN"},
    {0x0404, 0x04, u"zh_TW"},
    {0x040C, 0x0C, u"fr_FR"},
    {0x040E, 0x0E, u"hu_HU"},
    {0x0419, 0x19, u"ru_RU"},
    {0x0405, 0x05, u"cs_CZ"},
    {0x0415, 0x15, u"pl_PL"},
}};

/// The primary language of a locale identifier.
constexpr std::uint32_t PrimaryLanguage(std::uint32_t localeId) {
    return localeId & 0x3FF;
}

/// The locale identifier of a POSIX locale name such as "de_AT.UTF-8@euro" (code set and
/// modifier are ignored). A region the table does not know, or a bare language ("de"), gives the
/// language's neutral identifier (sub-language 0), which matches no row exactly but still finds
/// the language's row. 0 for "C", "POSIX", an empty name and unknown languages.
std::uint32_t LocaleIdFromPosixName(std::string_view posixName);
/// The POSIX name ("de_DE") of a locale identifier known to the table; nullopt otherwise.
std::optional<std::string> PosixNameFromLocaleId(std::uint32_t localeId);

/// Where locale selection reads the user's and the system's locale and where it sets the
/// thread's. Tests replace it.
class ILocaleSource {
public:
    virtual ~ILocaleSource() = default;
    virtual std::uint32_t UserDefaultLocaleId() const = 0;
    virtual std::uint32_t SystemDefaultLocaleId() const = 0;
    /// True when the system has a locale for the identifier.
    virtual bool IsValidAndInstalled(std::uint32_t localeId) const = 0;
    /// Makes the identifier's locale the thread's locale (code set and user-interface language).
    virtual void SetThreadLocale(std::uint32_t localeId) = 0;
};

/// The locale source of this system. User locale: the first non-empty of LC_ALL, LC_MESSAGES,
/// LANG. System locale: LANG in /etc/default/locale, else in /etc/locale.conf. Installed: the C
/// library can create the locale (newlocale). The thread locale is set with uselocale, and Qt's
/// default locale follows it.
class CPosixLocaleSource final : public ILocaleSource {
public:
    struct Options {
        /// Reads an environment variable; nullopt when unset. Default getenv.
        std::function<std::optional<std::string>(const char*)> getEnv;
        /// Files searched in order for the system's LANG.
        std::vector<std::string> systemLocaleFiles{"/etc/default/locale", "/etc/locale.conf"};
    };

    CPosixLocaleSource();
    explicit CPosixLocaleSource(Options options);
    ~CPosixLocaleSource() override;
    CPosixLocaleSource(const CPosixLocaleSource&) = delete;
    CPosixLocaleSource& operator=(const CPosixLocaleSource&) = delete;

    std::uint32_t UserDefaultLocaleId() const override;
    std::uint32_t SystemDefaultLocaleId() const override;
    bool IsValidAndInstalled(std::uint32_t localeId) const override;
    void SetThreadLocale(std::uint32_t localeId) override;

    /// The POSIX names behind the two identifiers, as read (empty when none).
    std::string UserLocaleName() const;
    std::string SystemLocaleName() const;

private:
    Options m_options;
    void* m_threadLocale = nullptr; // locale_t made current by SetThreadLocale
};

/// Chooses the supported locale: an exact match of the user's, then of the system's locale
/// identifier (the thread locale is left alone); else the first row with the user's, then the
/// system's primary language, provided that row's locale is installed, and the thread locale is
/// set to it; else row 0. Returns the row index.
int ChooseLocaleRow(ILocaleSource& source);

} // namespace kvx::engine
