// SPDX-License-Identifier: Apache-2.0
// The translation machinery: every text of the windows in German with the same inserts, unique
// mnemonics per page, the chosen language end to end, and the desktop's message boxes.
#include "kvx/engine/locale_selection.h"
#include "kvx/engine/store_entry.h"
#include "kvx/i18n/translations.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/page_intro.h"
#include "kvx/ui/widget_user_interface.h"
#include "kvx/ui/wizard_sheet.h"
#include "wizard_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace kvx::uitest {
namespace {

using kvx::engine::CDAVOdeveRodizAriApp;
using kvx::i18n::UiText;
using kvx::i18n::WizardButton;
using kvx::i18n::WizardButtonText;
using kvx::wizardres::UiStringId;

// Looks up the built-in English text of a key and converts its UTF-16 units. An unknown key yields
// an empty string, which the first test treats as a failure.
QString English(const char* key) {
    const auto text = kvx::wizardres::englishUiText(key);
    return text ? QString::fromUtf16(text->data(), static_cast<qsizetype>(text->size()))
                : QString();
}

/// The inserts and line breaks of a text, in order.
QStringList Markers(const QString& text) {
    QStringList markers;
    // Matches %1, %2 or a newline. For example, 'Saved %1\n%2' gives %1, \n, %2, so a translation
    // that reorders or drops an insert fails. Other inserts such as %3 are not compared.
    static const QRegularExpression marker(QStringLiteral("%[12]|\\n"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        markers.push_back(it.next().captured());
    return markers;
}

/// The mnemonic letter of a text ("&Next >" gives "n"); empty for none.
QString Mnemonic(const QString& text) {
    // Stops before the last character, so a trailing ampersand has no letter. '&&' is a literal
    // ampersand and is skipped, so 'A && &Quit' gives 'q'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            // Lower-cased so that 'N' and 'n' count as the same letter.
            return text[i + 1].toLower();
        }
    }
    return {};
}

/// The locales that have a translation: every row of the locale table but English.
std::vector<QString> TranslatedLocales() {
    std::vector<QString> locales;
    // Keeps a row only when its compiled translation is in the resources under :/i18n, so a table
    // row without a .qm file is left out.
    for (const auto& row : kvx::engine::kLocaleTable) {
        const QString name = QString::fromUtf16(row.name);
        if (name != QLatin1String("en_US") &&
            QFile::exists(QStringLiteral(":/i18n/kvxprepw_%1.qm").arg(name)))
            locales.push_back(name);
    }
    return locales;
}

/// Texts that a language writes as English does: the same word, or a name.
const std::map<QString, QSet<QString>> kSameAsEnglish{
    {QStringLiteral("de_DE"),
     {QStringLiteral("353"), QStringLiteral("115.209"), QStringLiteral("104.1")}},
    {QStringLiteral("it_IT"), {QStringLiteral("104.1")}},
    {QStringLiteral("pt_BR"), {QStringLiteral("353"), QStringLiteral("104.1")}},
    {QStringLiteral("fr_FR"), {QStringLiteral("2200"), QStringLiteral("104.1")}},
    {QStringLiteral("hu_HU"), {QStringLiteral("104.1")}},
    {QStringLiteral("ru_RU"), {QStringLiteral("104.1")}},
    {QStringLiteral("cs_CZ"), {QStringLiteral("104.1")}},
    {QStringLiteral("pl_PL"), {QStringLiteral("104.1")}},
    {QStringLiteral("ja_JP"), {QStringLiteral("104.1")}},
};

// Every key must have English text. Then, in each translated language, every text must be
// non-empty, must differ from English unless kSameAsEnglish lists its key, and must keep the same
// inserts and line breaks.
TEST(Translations, EveryLanguageCoversEveryTextWithTheSameInserts) {
    for (const auto& text : kvx::wizardres::uiTexts())
        EXPECT_FALSE(English(text.key).isEmpty()) << text.key;

    ASSERT_FALSE(TranslatedLocales().empty());
    for (const QString& locale : TranslatedLocales()) {
        // The translations object stays alive for the whole loop body, and each UiText below is
        // read while it exists.
        const kvx::i18n::CWizardTranslations translations(locale);
        ASSERT_TRUE(translations.HasWizardTranslation()) << locale.toStdString();
        const auto same = kSameAsEnglish.find(locale);
        for (const auto& text : kvx::wizardres::uiTexts()) {
            SCOPED_TRACE((locale + u' ' + QLatin1String(text.key)).toStdString());
            const QString translated = UiText(text.key);
            EXPECT_FALSE(translated.isEmpty());
            const bool mayEqual =
                same != kSameAsEnglish.end() && same->second.contains(QLatin1String(text.key));
            // Equality is tested both ways: a listed key that is translated after all also fails,
            // so the list cannot go stale.
            EXPECT_EQ(translated == English(text.key), mayEqual) << translated.toStdString();
            EXPECT_EQ(Markers(translated), Markers(English(text.key)));
        }
    }
}

TEST(Translations, MnemonicsAreUniqueOnEveryPageInEveryLanguage) {
    std::vector<QString> locales = TranslatedLocales();
    // English is checked too, and first.
    locales.insert(locales.begin(), QStringLiteral("en_US"));
    for (const QString& locale : locales) {
        const kvx::i18n::CWizardTranslations translations(locale);
        // The sheet's buttons are on every page; a page adds its own texts (keys "<template>.*").
        std::map<QString, QStringList> pages;
        for (const auto& text : kvx::wizardres::uiTexts()) {
            const QString key = QLatin1String(text.key);
            // Only dotted keys belong to a page, grouped by the part before the first dot:
            // '111.207' and '111.t3' both go to page '111'. Keys without a dot are ignored.
            if (key.contains(u'.'))
                pages[key.section(u'.', 0, 0)].push_back(UiText(text.key));
        }
        for (auto& [page, texts] : pages) {
            SCOPED_TRACE((locale + u' ' + page).toStdString());
            // The four sheet buttons join each page's texts, since they are on screen with every
            // page.
            for (const WizardButton button : {WizardButton::Back, WizardButton::Next,
                                              WizardButton::Finish, WizardButton::Cancel})
                texts.push_back(WizardButtonText(button));
            QStringList letters;
            for (const QString& text : texts) {
                const QString letter = Mnemonic(text);
                if (letter.isEmpty())
                    continue;
                // A letter already seen on the same page fails, naming the text that repeats it.
                EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
                letters.push_back(letter);
            }
            EXPECT_GE(letters.size(), 3); // Back, Next and Finish at least
        }
    }
}

using LanguageTest = WizardFixture;

// Runs the app as a German-speaking user. The sheet's title, buttons and page texts must come out
// in German, and Qt's own translation must be present too.
TEST_F(LanguageTest, GermanUserGetsTheWholeWizardInGermanWithQtsOwnTexts) {
    RunApp(
        [&](CDAVOdeveRodizAriApp& app) {
            ASSERT_EQ(app.LocaleName(), QStringLiteral("de_DE"));
            const kvx::i18n::CWizardTranslations translations(app.LocaleName());
            EXPECT_TRUE(translations.HasQtTranslation());
            kvx::ui::CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
            sheet.CreatePages();
            sheet.SetActivePage(0);
            sheet.show();
            EXPECT_EQ(sheet.windowTitle(),
                      QStringLiteral("Assistent zur Vorbereitung der SSL-Zertifikatsspeicher für "
                                     "die Migration"));
            EXPECT_EQ(BackButton(sheet)->text(), QStringLiteral("< &Zurück"));
            EXPECT_EQ(NextButton(sheet)->text(), QStringLiteral("&Weiter >"));
            // Cancel carries no mnemonic.
            EXPECT_EQ(CancelButton(sheet)->text(), QStringLiteral("Abbrechen"));
            EXPECT_EQ(sheet.GetPage(0)->findChild<QLabel*>(QStringLiteral("title"))->text(),
                      QStringLiteral("Willkommen beim Assistenten zum Prüfen der Corvane "
                                     "Tessel-Zertifikatsspeicher"));
            sheet.SetActivePage(1);
            EXPECT_EQ(sheet.GetPage(1)->findChild<QLabel*>(QStringLiteral("header"))->text(),
                      QStringLiteral("Einführung"));
            EXPECT_EQ(sheet.GetPage(1)
                          ->findChild<QPushButton*>(QStringLiteral("moreInformation"))
                          ->text(),
                      QStringLiteral("Weitere &Informationen..."));
            sheet.reject();
        },
        0x0C07); // German (Austria): the German row by its language
    const QStringList log = LogTexts();
    // The locale table picks the German row, which is logged with its index.
    EXPECT_TRUE(log.contains(QStringLiteral("Supported locale identified as 'de_DE' (index 1)")));
    // The log stays in the neutral language.
    EXPECT_EQ(log.value(log.size() - 1), QStringLiteral("Cancel button pressed, ending wizard"));
}

/// Every text a user reads on the active page and the sheet's buttons.
QStringList ShownTexts(const QWidget& sheet) {
    // Starts with the window title, then takes the text of each visible label and button and the
    // first header column of each visible tree. Empty texts are dropped.
    QStringList texts{sheet.windowTitle()};
    for (const QWidget* widget : sheet.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.push_back(label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.push_back(button->text());
        else if (const auto* list = qobject_cast<const QTreeWidget*>(widget))
            texts.push_back(list->headerItem()->text(0));
    }
    texts.removeAll(QString());
    return texts;
}

TEST_F(LanguageTest, EveryLanguageShowsItsOwnTextsOnTheWelcomeAndAStorePage) {
    // Gathers the English form of every table text and every button text, the set that shown texts
    // are checked against.
    std::set<QString> english;
    for (const auto& text : kvx::wizardres::uiTexts())
        english.insert(English(text.key));
    for (const WizardButton button :
         {WizardButton::Back, WizardButton::Next, WizardButton::Finish, WizardButton::Cancel})
        english.insert(WizardButtonText(button));
    // For each language but English, no text shown on the welcome or client store page may equal
    // any of those English texts, unless it is the English text of a key kSameAsEnglish lists for
    // that language.
    for (const auto& row : kvx::engine::kLocaleTable) {
        const QString locale = QString::fromUtf16(row.name);
        if (locale == QLatin1String("en_US"))
            continue;
        SCOPED_TRACE(locale.toStdString());
        RunApp(
            [&](CDAVOdeveRodizAriApp& app) {
                ASSERT_EQ(app.LocaleName(), locale);
                const kvx::i18n::CWizardTranslations translations(locale);
                kvx::ui::CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
                sheet.CreatePages();
                sheet.show();
                const auto same = kSameAsEnglish.find(locale);
                for (const int page : {0, 3}) { // welcome, client stores
                    sheet.SetActivePage(page);
                    for (const QString& text : ShownTexts(sheet)) {
                        // A text may match English only through a listed key whose English text is
                        // that very text.
                        const bool allowed =
                            same != kSameAsEnglish.end() &&
                            std::any_of(same->second.begin(), same->second.end(),
                                        [&](const QString& key) {
                                            return English(key.toLatin1().constData()) == text;
                                        });
                        EXPECT_TRUE(allowed || !english.count(text))
                            << sheet.GetActivePage()->objectName().toStdString() << ": "
                            << text.toStdString();
                    }
                }
                sheet.reject();
            },
            row.localeId, 1);
    }
}

/// A text of a language: a key of the wizard's table, a help page ("doc/<page>") or the menu
/// entry ("desktop", all its lines in that language).
QString TextIn(const QString& locale, const QString& where) {
    // A help page is read from KVX_HELP_PAGES_DIR, then the locale, then the rest of where:
    // 'doc/mi10320_.htm' with de_DE gives <dir>/de_DE/mi10320_.htm.
    if (where.startsWith(QLatin1String("doc/"))) {
        QFile page(QStringLiteral(KVX_HELP_PAGES_DIR "/") + locale + where.mid(3));
        EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << where.toStdString();
        return QString::fromUtf8(page.readAll());
    }
    // The menu entry keeps only lines whose key ends in the language, such as [de], or in the
    // whole locale, such as [de_DE]. Those lines are joined back with newlines.
    if (where == QLatin1String("desktop")) {
        QFile entry(QStringLiteral(KVX_DESKTOP_ENTRY));
        EXPECT_TRUE(entry.open(QIODevice::ReadOnly));
        const QString suffix = u'[' + locale.section(u'_', 0, 0) + u']';
        QStringList lines;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
            const QString key = line.section(u'=', 0, 0);
            if (key.endsWith(suffix) || key.endsWith(u'[' + locale + u']'))
                lines.push_back(line);
        }
        return lines.join(u'\n');
    }
    // Any other value of where is a table key, read while that language's translations object
    // exists.
    const kvx::i18n::CWizardTranslations translations(locale);
    return UiText(where.toLatin1().constData());
}

// Words a native reader tripped over, and what each language says instead; one product uses one
// word for one thing, in the windows, the help pages and the menu entry alike.
TEST(Translations, TermsReadAsTheirUsersSayThem) {
    const struct {
        const char* locale;
        const char* where;
        const char* fixed;
        const char* old; // null: the text only grew
    } cases[] = {
        {"de_DE", "362", "Nicht genügend Arbeitsspeicher", "Kein Speicher"},
        {"de_DE", "doc/mi10320_.htm", "Nicht genügend Arbeitsspeicher", "Kein Speicher"},
        {"de_DE", "384", "es handelt sich um einen symbolischen Link", "es ist eine"},
        {"de_DE", "385", "es handelt sich nicht um eine reguläre Datei", "es ist keine"},
        {"de_DE", "386", "der bisherige Inhalt der Datei", "ihr bisheriger"},
        {"de_DE", "377", "wurden für die Migration nicht festgehalten", "'%1'"},
        {"de_DE", "375", "„%1“", "'%1'"},
        {"ru_RU", "111.207", "Дополнительная &информация...", "Подробнее"},
        {"ru_RU", "113.207", "Дополнительная &информация...", "Подробнее"},
        {"ru_RU", "114.207", "Дополнительная &информация...", "Подробнее"},
        {"ru_RU", "115.207", "Дополнительная &информация...", "Подробнее"},
        {"ru_RU", "111.t3", "«Дополнительная информация»", "Подробнее"},
        {"ru_RU", "113.t1", "«Дополнительная информация»", "Подробнее"},
        {"ru_RU", "114.t1", "«Дополнительная информация»", "Подробнее"},
        {"ru_RU", "115.t2", "«Дополнительная информация»", "Подробнее"},
        {"ru_RU", "2202", "Определение хранилищ сертификатов менеджеров очередей", nullptr},
        {"ru_RU", "2204", "Определение хранилищ сертификатов клиентов Corvane Tessel", nullptr},
        {"pt_BR", "doc/mi10320_.htm", "requerente", "assunto"},
        {"pt_BR", "2202", "repositórios de certificados", nullptr},
        {"pt_BR", "2204", "repositórios de certificados", nullptr},
        {"es_ES", "2204", "almacenes de certificados", nullptr},
        {"fr_FR", "2202", "magasins de certificats", nullptr},
        {"ko_KR", "2202", "지정", "확인"},
        {"ko_KR", "2203", "지정", "확인"},
        {"ko_KR", "2204", "지정", "확인"},
        {"ko_KR", "2205", "지정", "확인"},
        {"ko_KR", "2207", "지정한", "확인"},
        {"ko_KR", "112.t2", "지정한", "확인"},
        {"ko_KR", "doc/mi10300_.htm", "<h1>인증서 저장소 지정</h1>", "저장소 확인"},
        {"ko_KR", "desktop", "검사", "확인"},
        {"ja_JP", "378", "(%1/%2)：", "(%1/%2):"},
        {"hu_HU", "354", "Használja", "Használó"},
    };
    // Each fixed wording must appear in the text, and where old is given, the old wording must be
    // gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.where);
        const QString text = TextIn(QLatin1String(c.locale), QString::fromUtf8(c.where));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.fixed))) << text.toStdString();
        if (c.old) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.old))) << text.toStdString();
        }
    }
}

// The same German message is shown first with no owner, then with a shown sheet as owner. Each box
// must have that owner as its parent and show the German title, text and warning icon.
TEST(WidgetUserInterface, MessageBoxesAreOwnedByTheSheetOnceItRunsAndSpeakTheLanguage) {
    const kvx::i18n::CWizardTranslations german(QStringLiteral("de_DE"));
    kvx::ui::CWidgetUserInterface userInterface;
    QWidget sheet;
    sheet.show();
    for (QWidget* owner : {static_cast<QWidget*>(nullptr), &sheet}) {
        userInterface.SetOwner(owner);
        bool shown = false;
        WhenMessageBoxShows([&](QMessageBox* box) {
            shown = true;
            EXPECT_EQ(box->parentWidget(), owner);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Hilfethema nicht gefunden"));
            EXPECT_TRUE(box->text().startsWith(QStringLiteral("Das angeforderte Hilfethema")));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
        });
        userInterface.ShowMessageBox(UiStringId::HelpNotFoundCaption, UiStringId::HelpNotFoundText,
                                     kvx::engine::IUserInterface::Icon::Warning);
        // shown proves the hook ran, so a box that never appeared cannot pass silently.
        EXPECT_TRUE(shown);
    }
    bool shown = false;
    WhenMessageBoxShows([&](QMessageBox* box) {
        shown = true;
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(
            box->text(),
            QStringLiteral("Die Liste der Zertifikatsspeicherdateien konnte nicht unter "
                           "„/w/KVXPREPW.lst“ gespeichert werden: Datenträger voll.\n\nDie "
                           "angezeigten Status wurden für die Migration nicht festgehalten."));
    });
    // The file path and the system's reason are inserted into the German text, with the path in
    // German quotation marks.
    userInterface.ShowFileError(UiStringId::ListNotSavedCaption, UiStringId::ListNotSavedText,
                                QStringLiteral("/w/KVXPREPW.lst"),
                                QStringLiteral("Datenträger voll"));
    EXPECT_TRUE(shown);
}

// The wizard's own reason texts come out in German and a system message stays as it is. In a mixed
// reason, only the wizard's part after '; ' is translated.
TEST(WidgetUserInterface, TheWizardsOwnReasonsAreShownInItsLanguageTheSystemsAsTheyCome) {
    const kvx::i18n::CWizardTranslations german(QStringLiteral("de_DE"));
    const struct {
        QString reason;
        QString shown;
    } cases[] = {
        {kvx::engine::ListFieldProblemText(kvx::engine::ListFieldProblem::Comma),
         QStringLiteral("der Pfad enthält ein Komma")},
        {kvx::engine::ReasonText(UiStringId::ReasonSymbolicLink),
         QStringLiteral("es handelt sich um einen symbolischen Link")},
        {QStringLiteral("No space left on device; ") +
             kvx::engine::ReasonText(UiStringId::ReasonNotRestored),
         QStringLiteral("No space left on device; der bisherige Inhalt der Datei konnte nicht "
                        "wiederhergestellt werden")},
        {QStringLiteral("Permission denied"), QStringLiteral("Permission denied")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvx::ui::TranslatedReason(c.reason), c.shown) << c.reason.toStdString();
}

} // namespace
} // namespace kvx::uitest
