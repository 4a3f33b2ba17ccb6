// SPDX-License-Identifier: Apache-2.0
#include <string>

#include "kvx/chain/catalogue.h"
#include "kvx/posix/locale_env.h"

namespace kvx::chain {

// Compares the language part exactly and case-sensitively against each catalogue's code; an empty
// name, "C", "POSIX" or any unlisted language falls through to English.
Language languageFromLocaleName(std::string_view localeName) {
    // Only the language and territory matter: "de_DE.ISO-8859-1@euro" -> "de", "DE".
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    // Without an underscore, find returns npos and substr keeps the whole base, so "ru.KOI8-R"
    // gives lang "ru" and an empty territory.
    const std::string_view lang = base.substr(0, base.find('_'));
    const std::string_view territory = base.find('_') == std::string_view::npos
                                           ? std::string_view{}
                                           : base.substr(base.find('_') + 1);
    if (lang == "de") {
        return Language::German;
    }
    if (lang == "fr") {
        return Language::French;
    }
    if (lang == "it") {
        return Language::Italian;
    }
    if (lang == "es") {
        return Language::Spanish;
    }
    if (lang == "pt") {
        return Language::PortugueseBrazil; // the only Portuguese catalogue
    }
    if (lang == "ja") {
        return Language::Japanese;
    }
    if (lang == "ko") {
        return Language::Korean;
    }
    if (lang == "cs") {
        return Language::Czech;
    }
    if (lang == "hu") {
        return Language::Hungarian;
    }
    if (lang == "pl") {
        return Language::Polish;
    }
    if (lang == "ru") {
        return Language::Russian;
    }
    if (lang == "zh") {
        // Only the territory separates the two Chinese catalogues: "zh_TW.UTF-8" gives
        // Traditional, while "zh_CN" or a bare "zh" gives Simplified.
        const bool traditional = territory == "TW" || territory == "HK" || territory == "MO";
        return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
    }
    return Language::English;
}

Language languageFromEnvironment() {
    // The locale name is classified as it stands, so a name the catalogue has no language for
    // gives English.
    return languageFromLocaleName(posix::messagesLocaleName());
}

} // namespace kvx::chain
