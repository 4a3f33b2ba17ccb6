// SPDX-License-Identifier: Apache-2.0
// The help window: F1 on each page with a topic shows that page's installed help in one window of
// the wizard's own, in the wizard's language; a page that is not installed gives the warning box;
// links, history and the keyboard inside the window.
#include "kvx/i18n/translations.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/help_window.h"
#include "kvx/ui/prop_page_ex.h"
#include "kvx/ui/widget_user_interface.h"
#include "kvx/ui/wizard_sheet.h"
#include "wizard_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <vector>

namespace kvx::uitest {
namespace {

using kvx::engine::CDAVOdeveRodizAriApp;
using kvx::i18n::UiText;
using kvx::ui::CHelpWindow;
using kvx::wizardres::UiStringId;

/// What a help page file says in its <title> and its first <h1>.
struct PageHeadings {
    QString title;
    QString heading;
};

// Opens the file, and a failure is only recorded, so the test goes on with empty headings. The
// lazy pattern with DotMatchesEverything finds the first element even across line breaks. A
// missing element captures an empty string, and simplified() collapses whitespace.
PageHeadings ReadHeadings(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    const auto element = [&html](const char* tag) {
        const QRegularExpression pattern(QStringLiteral("<%1>(.*?)</%1>").arg(QLatin1String(tag)),
                                         QRegularExpression::DotMatchesEverythingOption);
        return pattern.match(html).captured(1).simplified();
    };
    return {element("title"), element("h1")};
}

/// Makes a window the active one. Waiting for QWidget::isActiveWindow would not do: it is also
/// true while a dialog of the window is the active one.
void ActivateWindow(QWidget& window) {
    window.activateWindow();
    // qWaitFor polls until the predicate holds or it times out and returns false, which fails the
    // expectation.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
}

class HelpWindowTest : public WizardFixture {
protected:
    /// Installs the wizard's real help pages of `locale` beside the test's program.
    void InstallHelp(const QString& locale) {
        // KVX_HELP_PAGES_DIR is a compile-time path to the help sources, with one subdirectory per
        // locale.
        const QDir source(QStringLiteral(KVX_HELP_PAGES_DIR "/") + locale);
        ASSERT_TRUE(QDir().mkpath(Path("bin/doc/") + locale));
        const QStringList pages = source.entryList({QStringLiteral("*.htm")}, QDir::Files);
        // Each locale must ship exactly three .htm pages, since two wizard pages share one topic.
        ASSERT_EQ(pages.size(), 3) << locale.toStdString();
        for (const QString& page : pages)
            ASSERT_TRUE(QFile::copy(source.filePath(page), HelpPage(locale, page)));
    }
    QString HelpPage(const QString& locale, const QString& page) const {
        // Help pages go under bin/doc/<locale> beside the test's program.
        return Path("bin/doc/") + locale + u'/' + page;
    }
};

TEST_F(HelpWindowTest, F1OnEachPageWithATopicShowsItsHeadingInOneWindowAndAMissingPageWarns) {
    const struct {
        std::uint32_t localeId;
        const char* locale;
    } languages[] = {{0x0409, "en_US"}, {0x0411, "ja_JP"}};
    const struct {
        const char* page;
        const char* topic;
    } topics[] = {{"CPageIntro", "mi10270_.htm"},
                  {"CPageQmgrSelect", "mi10300_.htm"},
                  {"CPageClientSelect", "mi10300_.htm"},
                  {"CPageCheck", "mi10320_.htm"}};

    for (const auto& language : languages) {
        SCOPED_TRACE(language.locale);
        const QString locale = QLatin1String(language.locale);
        InstallHelp(locale);
        kvx::ui::CWidgetUserInterface desktop;
        userInterface = &desktop;
        RunApp(
            [&](CDAVOdeveRodizAriApp& app) {
                const kvx::i18n::CWizardTranslations translations(app.LocaleName());
                kvx::ui::CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
                sheet.CreatePages();
                desktop.SetOwner(&sheet);
                sheet.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

                CHelpWindow* window = nullptr;
                for (const auto& topic : topics) {
                    SCOPED_TRACE(topic.page);
                    for (int i = 0; i < sheet.GetPageCount(); ++i) {
                        if (sheet.GetPage(i)->objectName() == QLatin1String(topic.page))
                            sheet.SetActivePage(i);
                    }
                    ASSERT_EQ(sheet.GetActivePage()->objectName(), QLatin1String(topic.page));
                    // F1 is delivered to the sheet only once it is really the active window, not
                    // merely while one of its dialogs is.
                    ActivateWindow(sheet);
                    QTest::keyClick(&sheet, Qt::Key_F1);

                    ASSERT_NE(desktop.HelpWindow(), nullptr);
                    // The first F1 creates the window, and every later topic must reuse it.
                    if (!window)
                        window = desktop.HelpWindow();
                    EXPECT_EQ(desktop.HelpWindow(), window) << "one window for every topic";
                    EXPECT_EQ(window->parentWidget(), &sheet);
                    EXPECT_TRUE(window->isVisible());
                    EXPECT_FALSE(window->isModal());

                    const PageHeadings expected =
                        ReadHeadings(HelpPage(locale, QLatin1String(topic.topic)));
                    ASSERT_FALSE(expected.heading.isEmpty());
                    EXPECT_EQ(window->windowTitle(), expected.title);
                    QTextBrowser* text = window->Browser();
                    // The browser's plain text must begin with the page's first h1, and its
                    // accessible name is the page title.
                    EXPECT_TRUE(text->toPlainText().simplified().startsWith(expected.heading));
                    EXPECT_EQ(text->accessibleName(), expected.title);
                    // The text has the window's focus: the keyboard starts reading there.
                    EXPECT_EQ(window->focusWidget(), text);
                    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("helpClose"))->text(),
                              UiText(UiStringId::HelpClose));

                    // Escape closes the window; the wizard stays on its page.
                    QTest::keyClick(text, Qt::Key_Escape);
                    EXPECT_FALSE(window->isVisible());
                    EXPECT_TRUE(sheet.isVisible());
                }

                // A page that is not installed: the warning box, in the wizard's language.
                ASSERT_TRUE(QFile::remove(HelpPage(locale, QStringLiteral("mi10320_.htm"))));
                QString caption;
                QString message;
                // The hook records the box's title and text when it appears.
                WhenMessageBoxShows([&](QMessageBox* box) {
                    caption = box->windowTitle();
                    message = box->text();
                });
                ActivateWindow(sheet);
                QTest::keyClick(&sheet, Qt::Key_F1);
                EXPECT_EQ(caption, UiText(UiStringId::HelpNotFoundCaption));
                EXPECT_EQ(message, UiText(UiStringId::HelpNotFoundText));
                // The window was hidden by Escape and stays hidden when the page is missing.
                EXPECT_FALSE(window->isVisible());
                // For a language other than English, the caption must differ from the English one,
                // so it was translated.
                if (locale != QLatin1String("en_US")) {
                    EXPECT_NE(caption, QStringLiteral("Help Topic not found"));
                }

                sheet.reject();
                // The owner is cleared before the pages are deleted.
                desktop.SetOwner(nullptr);
                sheet.DeletePages();
            },
            language.localeId, 1);
        // After RunApp returns, the desktop holds no help window.
        EXPECT_EQ(desktop.HelpWindow(), nullptr) << "the help window goes with the wizard";
        userInterface = nullptr;
    }
}

TEST_F(HelpWindowTest, LinksBetweenPagesStayInsideOthersGoToTheDesktopWithHistoryAndHome) {
    ASSERT_TRUE(QDir().mkpath(Path("doc")));
    const QString first = Path("doc/first.htm");
    ASSERT_TRUE(testsupport::WriteFileBytes(
        first, "<html><head><title>First page</title></head><body><h1>First</h1>"
               "<a href=\"second.htm\">next</a> <a href=\"https://example.invalid/guide\">web</a>"
               "</body></html>"));
    ASSERT_TRUE(testsupport::WriteFileBytes(Path("doc/second.htm"),
                                            "<html><head><title>Second page</title></head><body>"
                                            "<h1>Second</h1></body></html>"));

    std::vector<QUrl> external;
    // The opener records each external URL and reports success.
    CHelpWindow window(nullptr, [&external](const QUrl& url) {
        external.push_back(url);
        return true;
    });
    const auto button = [&window](const char* name) {
        return window.findChild<QPushButton*>(QLatin1String(name));
    };

    // A missing file makes ShowPage return false and leaves the window hidden.
    EXPECT_FALSE(window.ShowPage(Path("doc/missing.htm")));
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(window.ShowPage(first));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("First page"));
    // Nothing precedes the first page, so Back starts disabled.
    EXPECT_FALSE(button("helpBack")->isEnabled());

    // A relative link is resolved against the current page and opens inside the window.
    Q_EMIT window.Browser()->anchorClicked(QUrl(QStringLiteral("second.htm")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Second page"));
    EXPECT_TRUE(button("helpBack")->isEnabled());

    // An absolute web link goes to the opener instead, and the shown page does not change.
    Q_EMIT window.Browser()->anchorClicked(QUrl(QStringLiteral("https://example.invalid/guide")));
    EXPECT_EQ(external, std::vector<QUrl>{QUrl(QStringLiteral("https://example.invalid/guide"))});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Second page"));

    // Alt+Left is Back, as in any viewer; Forward and Home by their buttons.
    QTest::keyClick(window.Browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("First page"));
    EXPECT_TRUE(button("helpForward")->isEnabled());
    QTest::mouseClick(button("helpForward"), Qt::LeftButton);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Second page"));
    // Home returns to the page first given to ShowPage.
    QTest::mouseClick(button("helpHome"), Qt::LeftButton);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("First page"));

    QTest::mouseClick(button("helpClose"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace kvx::uitest
