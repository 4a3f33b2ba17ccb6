// SPDX-License-Identifier: Apache-2.0
// The page frame: how pictures are fitted, how the subheader wraps, the title and header fonts,
// the accessible look and page sizes that never clip a text.
#include "kvx/engine/locale_selection.h"
#include "kvx/engine/wizard_sheet_data.h"
#include "kvx/i18n/translations.h"
#include "kvx/ui/dialog_units.h"
#include "kvx/ui/page_complete.h"
#include "kvx/ui/page_intro.h"
#include "kvx/ui/page_qmgr_select.h"
#include "kvx/ui/page_welcome.h"
#include "kvx/ui/prop_page_ex.h"
#include "kvx/ui/wizard_sheet.h"
#include "wizard_fixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QTreeWidget>

namespace kvx::uitest {
namespace {

using kvx::engine::CDAVOdeveRodizAriApp;
using kvx::ui::CPropPageEx;
using kvx::ui::CPropSheetEx;

// The banner keeps the picture size when both sides are within 5 pixels of the frame, and takes
// the frame size otherwise. The side picture follows the frame too, but its width never drops
// below the picture's width: a 120-wide frame still gives a 142-wide picture.
TEST(PictureFit, WithinFivePixelsStaysElseFollowsTheFrameAndTheSidePictureNeverNarrows) {
    const struct {
        QSize picture;
        QSize frame;
        QSize banner;
        QSize side;
    } cases[] = {
        {{498, 58}, {498, 58}, {498, 58}, {498, 58}},
        {{498, 58}, {503, 53}, {498, 58}, {498, 58}},     // 5 off both ways: left alone
        {{498, 58}, {504, 58}, {504, 58}, {504, 58}},     // 6 wider: fitted
        {{498, 58}, {498, 64}, {498, 64}, {498, 64}},     // 6 higher: fitted
        {{142, 315}, {120, 315}, {120, 315}, {142, 315}}, // a narrower frame widens to the picture
        {{142, 315}, {120, 400}, {120, 400}, {142, 400}}, // ... and the height follows the frame
        {{142, 315}, {180, 390}, {180, 390}, {180, 390}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kvx::ui::FitBannerPicture(c.picture, c.frame), c.banner) << c.frame.width();
        EXPECT_EQ(kvx::ui::FitSidePicture(c.picture, c.frame), c.side) << c.frame.width();
    }
}

TEST(Subheader, WrapsAtNineThirteenthsWhileTwoLinesSufficeElseUsesTheWholeWidth) {
    const QFontMetrics metrics(QApplication::font());
    // The control is 60 average characters wide and 4 lines high.
    const QRect control(0, 0, metrics.averageCharWidth() * 60, metrics.height() * 4);
    const QRect narrow =
        kvx::ui::SubheaderTextRect(metrics, control, QStringLiteral("Introduction"));
    // A one-line subheader is set in the left 9/13 of the control: for a 600-pixel control that is
    // 415 pixels, with integer division.
    EXPECT_EQ(narrow.width(), control.width() * 9 / 13);
    EXPECT_EQ(narrow.height(), metrics.height());

    // Three lines at nine thirteenths, but fewer across the whole width.
    const QString longer = QStringLiteral("word ").repeated(24).trimmed();
    // This is a precondition: the long text must need more than two lines at the narrow width, so
    // that the whole control is used instead.
    ASSERT_GT(
        metrics.boundingRect(narrow.adjusted(0, 0, 0, 1000), Qt::TextWordWrap, longer).height(),
        2 * metrics.lineSpacing());
    EXPECT_EQ(kvx::ui::SubheaderTextRect(metrics, control, longer), control);
}

TEST(TitleFont, IsTheMessageBoxFontBoldAriel12PointsAtTheScreensResolution) {
    QFont messageFont = QApplication::font("QMessageBox");
    messageFont.setItalic(true);
    // The pixel size is 12 points times dpi / 72: 96 gives 16, 120 gives 20 and 144 gives 24. 100
    // gives 16.67, which truncates to 16.
    for (const auto& [dpi, pixels] : {std::pair{96, 16}, {120, 20}, {144, 24}, {100, 16}}) {
        const QFont title = kvx::ui::MakeTitleFont(messageFont, dpi);
        EXPECT_EQ(title.family(), QStringLiteral("Ariel Bold"));
        EXPECT_EQ(title.weight(), QFont::Bold);
        EXPECT_EQ(title.pixelSize(), pixels) << dpi;
        // Italic is not set by MakeTitleFont, so it shows that the rest of the message-box font is
        // carried over.
        EXPECT_TRUE(title.italic()); // everything else comes from the message-box font
    }
}

using FrameTest = WizardFixture;

TEST_F(FrameTest, HeaderSubheaderAndTitlePerPage) {
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        kvx::ui::CDAVOdeveRodizAriSheet sheet(app, kvx::wizardres::UiStringId::WizardCaption,
                                              nullptr, 0);
        // CreatePages adds five pages, so the welcome page added next sits at index 5.
        sheet.CreatePages(); // welcome, introduction, clients, check, completion
        auto* untitled = new kvx::ui::CPageWelcome(app); // no title font given
        sheet.AddPage(untitled);
        sheet.show();

        // The first, last and extra welcome pages carry a title and a side picture but no header
        // or subheader.
        for (int index : {0, 4, 5}) {
            sheet.SetActivePage(index);
            CPropPageEx* page = sheet.GetPage(index);
            SCOPED_TRACE(page->objectName().toStdString());
            EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("header")), nullptr);
            EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("subheader")), nullptr);
            auto* title = page->findChild<QLabel*>(QStringLiteral("title"));
            ASSERT_NE(title, nullptr);
            // Page 5 was made without a title font, so its title keeps the page's own font.
            EXPECT_EQ(title->font(), index == 5 ? page->font() : *sheet.TitleFont());
            EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("sidePicture"))->isVisible());
        }
        EXPECT_EQ(sheet.GetPage(0)->findChild<QLabel*>(QStringLiteral("title"))->text(),
                  QStringLiteral("Welcome to the Check Corvane Tessel Certificate Stores Wizard"));

        // The introduction page is an interior page: header, subheader, banner and separator
        // instead of a title.
        sheet.SetActivePage(1);
        CPropPageEx* intro = sheet.GetPage(1);
        auto* header = intro->findChild<QLabel*>(QStringLiteral("header"));
        auto* subheader = intro->findChild<kvx::ui::CSubheaderStatic*>(QStringLiteral("subheader"));
        ASSERT_TRUE(header && subheader);
        EXPECT_EQ(header->text(), QStringLiteral("Introduction"));
        EXPECT_EQ(header->font().weight(), QFont::Bold);
        EXPECT_EQ(subheader->Text(),
                  QStringLiteral("This page introduces the task to be performed by this wizard"));
        EXPECT_EQ(subheader->TextColor(), QColor(Qt::black));
        EXPECT_TRUE(intro->findChild<QWidget*>(QStringLiteral("bannerPicture"))->isVisible());
        EXPECT_TRUE(intro->findChild<QWidget*>(QStringLiteral("separator"))->isVisible());
        sheet.reject();
    });
}

TEST_F(FrameTest, HighContrastOrAScreenReaderDropTheBannerAndLineAndKeepTheTexts) {
    const struct {
        bool highContrast;
        bool screenReader;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        kvx::engine::CWizardSheetData data(app);
        kvx::engine::CStoreList& storeList = data.StoreList();
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.highContrast << c.screenReader);
            // Both flags are reset before each case so that page 1 is first shown in the plain
            // look.
            accessibility.highContrast = false;
            accessibility.screenReader = false;
            CPropSheetEx sheet(QStringLiteral("t"), nullptr, 0);
            sheet.AddPage(new kvx::ui::CPageWelcome(app));
            sheet.AddPage(new kvx::ui::CPageIntro(app));
            sheet.show();
            sheet.SetActivePage(1); // plain look first
            // The setting is read afresh at each activation.
            accessibility.highContrast = c.highContrast;
            accessibility.screenReader = c.screenReader;
            // Leaving page 1 and coming back activates it again, which is when the new flags take
            // effect.
            sheet.SetActivePage(0);
            sheet.SetActivePage(1);
            const bool accessible = c.highContrast || c.screenReader;
            CPropPageEx* intro = sheet.GetPage(1);
            EXPECT_EQ(intro->findChild<QWidget*>(QStringLiteral("bannerPicture"))->isVisible(),
                      !accessible);
            EXPECT_EQ(intro->findChild<QWidget*>(QStringLiteral("separator"))->isVisible(),
                      !accessible);
            EXPECT_EQ(intro->findChild<QLabel*>(QStringLiteral("header"))->text(),
                      QStringLiteral("Introduction"));
            auto* subheader =
                intro->findChild<kvx::ui::CSubheaderStatic*>(QStringLiteral("subheader"));
            EXPECT_FALSE(subheader->Text().isEmpty());
            // In the accessible look the subheader takes the palette's window-text colour instead
            // of fixed black.
            EXPECT_EQ(subheader->TextColor(), accessible
                                                  ? intro->palette().color(QPalette::WindowText)
                                                  : QColor(Qt::black));
            // Lists are no decoration: they stay.
            auto* qmgr = new kvx::ui::CPageQmgrSelect(app, storeList);
            sheet.AddPage(qmgr);
            sheet.SetActivePage(2);
            EXPECT_TRUE(qmgr->findChild<QTreeWidget*>()->isVisible());
            // The side picture is no banner: it stays.
            const auto* sidePicture =
                sheet.GetPage(0)->findChild<QWidget*>(QStringLiteral("sidePicture"));
            ASSERT_NE(sidePicture, nullptr);
            EXPECT_FALSE(sidePicture->isHidden());
        }
    });
}

TEST_F(FrameTest, NoTextIsClippedAtTheSmallestWindowInAnyLanguage) {
    for (const auto& row : kvx::engine::kLocaleTable) {
        const std::uint32_t locale = row.localeId;
        SCOPED_TRACE(QString::fromUtf16(row.name).toStdString());
        // Each locale gets its own app run, and one queue manager is given so that every page
        // exists.
        RunApp(
            [&](CDAVOdeveRodizAriApp& app) {
                const kvx::i18n::CWizardTranslations translations(app.LocaleName());
                kvx::ui::CDAVOdeveRodizAriSheet sheet(
                    app, kvx::wizardres::UiStringId::WizardCaption, nullptr, 0);
                sheet.CreatePages();
                sheet.show();
                // Visiting each page once puts its texts and fonts in place before the minimum
                // size is measured.
                for (int index = 0; index < sheet.GetPageCount(); ++index)
                    sheet.SetActivePage(index); // every text and font in place
                // Shrinks the sheet to its smallest suggested size, the worst case for clipping.
                sheet.resize(sheet.minimumSizeHint());
                const kvx::ui::CDialogUnits units(sheet.font());
                for (int index = 0; index < sheet.GetPageCount(); ++index) {
                    sheet.SetActivePage(index);
                    QApplication::processEvents();
                    CPropPageEx* page = sheet.GetPage(index);
                    SCOPED_TRACE(page->objectName().toStdString());
                    // Each page must be at least 334 by 194 dialog units, converted to pixels
                    // through the sheet's font.
                    EXPECT_GE(page->width(), units.X(334));
                    EXPECT_GE(page->height(), units.Y(194));
                    for (QLabel* label : page->findChildren<QLabel*>()) {
                        // Each label must be tall enough for its wrapped text at its width and
                        // must lie wholly inside the page.
                        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                            << label->objectName().toStdString();
                        EXPECT_TRUE(page->rect().contains(
                            QRect(label->mapTo(page, QPoint(0, 0)), label->size())))
                            << label->objectName().toStdString();
                    }
                    // The subheader draws its own text, so its height is checked against its own
                    // heightForWidth.
                    if (auto* subheader = page->findChild<kvx::ui::CSubheaderStatic*>()) {
                        EXPECT_GE(subheader->height(),
                                  subheader->heightForWidth(subheader->width()));
                    }
                }
                sheet.reject();
            },
            locale, 1); // one queue manager: every page is there
    }
}

} // namespace
} // namespace kvx::uitest
