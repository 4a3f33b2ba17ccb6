// SPDX-License-Identifier: Apache-2.0
// The sheet and its pages as an administrator drives them: which buttons each page offers, where
// Next and Back lead, the ways out through Cancel, the keyboard and help.
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/page_complete.h"
#include "kvx/ui/page_intro.h"
#include "kvx/ui/page_welcome.h"
#include "kvx/ui/prop_sheet_ex.h"
#include "kvx/ui/wizard_sheet.h"
#include "wizard_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace kvx::uitest {
namespace {

using kvx::engine::CDAVOdeveRodizAriApp;
using kvx::ui::CDAVOdeveRodizAriSheet;
using kvx::ui::CPropPageEx;
using kvx::ui::CPropSheetEx;
using kvx::wizardres::UiStringId;

// The log lines the sheet writes as a page becomes active and as Cancel ends the wizard. The tests
// compare the tail of LogTexts against them, so each wording must match the sheet's log exactly.
const QString kWelcomeActive = QStringLiteral("**** Active page set to CPageWelcome");
const QString kIntroActive = QStringLiteral("**** Active page set to CPageIntro");
const QString kCompleteActive = QStringLiteral("**** Active page set to CPageComplete");
const QString kCancelled = QStringLiteral("Cancel button pressed, ending wizard");

/// A page that asks for the given wizard buttons and counts its cancels.
class FlagsPage final : public CPropPageEx {
public:
    // Passes 0 for both of CPropPageEx's other arguments and gives the page an empty layout
    // parented to it. The page has no controls of its own, so only its flags shape the sheet's
    // buttons.
    FlagsPage(CDAVOdeveRodizAriApp& app, unsigned flags) : CPropPageEx(app, 0, 0), m_flags(flags) {
        new QVBoxLayout(this);
    }
    // Sets the buttons from m_flags every time the page becomes active, before the base class's
    // own activation runs. The test therefore sees exactly the requested flags on whichever page
    // Start selects.
    bool OnSetActive() override {
        SetWizardButtons(m_flags);
        return CPropPageEx::OnSetActive();
    }
    // Counts each cancel delivered to this page instead of ending anything itself.
    void OnCancel() override { ++cancels; }
    int cancels = 0;

private:
    unsigned m_flags;
};

// Selects the page before showing the sheet, then waits until the window is exposed so that clicks
// and key presses reach a mapped window.
void Start(CPropSheetEx& sheet, int page = 0) {
    sheet.SetActivePage(page);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
}

void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Reports the active page by its object name, or an empty string while no page is active, so
// comparisons stay valid before Start.
QString Active(const CPropSheetEx& sheet) {
    return sheet.GetActivePage() ? sheet.GetActivePage()->objectName() : QString();
}

using SheetTest = WizardFixture;

// Runs the same walk with no queue managers and with two. The queue manager page is only created
// in the second case, which moves the client page from index 2 to index 3.
TEST_F(SheetTest, PagesButtonsAndFlowWithAndWithoutQueueManagers) {
    const struct {
        int queueManagers;
        QStringList pages;
    } cases[] = {
        {0, {"CPageWelcome", "CPageIntro", "CPageClientSelect", "CPageCheck", "CPageComplete"}},
        {2,
         {"CPageWelcome", "CPageIntro", "CPageQmgrSelect", "CPageClientSelect", "CPageCheck",
          "CPageComplete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queueManagers);
        // RunApp receives the body, a locale id and the queue manager count. The log is only read
        // after it returns, once the sheet is gone.
        RunApp(
            [&](CDAVOdeveRodizAriApp& app) {
                CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
                // Both the sheet's count and its store list must reflect the queue managers the
                // fixture set up, before any page exists.
                EXPECT_EQ(sheet.QmgrCount(), c.queueManagers);
                EXPECT_EQ(static_cast<int>(sheet.GetStoreList().GetStoreList().size()),
                          c.queueManagers);
                // CreatePages must run before Start, since Start activates a page by index.
                sheet.CreatePages();
                QStringList pages;
                for (int i = 0; i < sheet.GetPageCount(); ++i)
                    pages.push_back(sheet.GetPage(i)->objectName());
                EXPECT_EQ(pages, c.pages);
                Start(sheet);
                EXPECT_EQ(sheet.windowTitle(),
                          QStringLiteral("Prepare SSL Certificate Stores for Migration Wizard"));

                EXPECT_EQ(Active(sheet), QStringLiteral("CPageWelcome"));
                EXPECT_FALSE(BackButton(sheet)->isEnabled());
                EXPECT_TRUE(NextButton(sheet)->isEnabled() && NextButton(sheet)->isVisible());
                EXPECT_FALSE(FinishButton(sheet)->isVisible());
                EXPECT_TRUE(CancelButton(sheet)->isEnabled());

                Click(NextButton(sheet));
                EXPECT_EQ(Active(sheet), QStringLiteral("CPageIntro"));
                EXPECT_TRUE(BackButton(sheet)->isEnabled());
                EXPECT_TRUE(NextButton(sheet)->isEnabled());

                // Queue managers without a store hold Next back; the client page never does.
                Click(NextButton(sheet));
                // The third page differs by case: CPageClientSelect with zero queue managers,
                // CPageQmgrSelect with two.
                EXPECT_EQ(Active(sheet), c.pages[2]);
                EXPECT_EQ(NextButton(sheet)->isEnabled(), c.queueManagers == 0);

                // Two Backs from the third page return to the welcome page; DeletePages then
                // leaves a page count of zero.
                Click(BackButton(sheet));
                Click(BackButton(sheet));
                EXPECT_EQ(Active(sheet), QStringLiteral("CPageWelcome"));
                sheet.DeletePages();
                EXPECT_EQ(sheet.GetPageCount(), 0);
            },
            0x0409, c.queueManagers);
        // The last five log entries are the five activations in order. With two queue managers the
        // middle one reads 'Active page set to CPageQmgrSelect'.
        const QStringList log = LogTexts();
        EXPECT_EQ(log.mid(log.size() - 5),
                  (QStringList{kWelcomeActive, kIntroActive,
                               QStringLiteral("**** Active page set to ") + c.pages[2],
                               kIntroActive, kWelcomeActive}));
    }
}

// Tries every flag value from 0 to 7 on the middle one of three pages. For example, with the
// finish bit set, Next is hidden and disabled whatever the next bit says, while Finish is shown
// and enabled.
TEST_F(SheetTest, SetWizardButtonsAloneDecidesTheButtons) {
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        for (unsigned flags = 0; flags < 8; ++flags) {
            SCOPED_TRACE(flags);
            CPropSheetEx sheet(QStringLiteral("t"), nullptr, 0);
            for (int i = 0; i < 3; ++i)
                sheet.AddPage(new FlagsPage(app, flags));
            Start(sheet, 1);
            const bool finish = (flags & kvx::ui::PSWIZB_FINISH) != 0;
            EXPECT_EQ(BackButton(sheet)->isEnabled(), (flags & kvx::ui::PSWIZB_BACK) != 0);
            EXPECT_EQ(NextButton(sheet)->isVisible(), !finish);
            // Next counts as enabled only when Finish is not requested and the next bit is set.
            EXPECT_EQ(NextButton(sheet)->isEnabled(), !finish && (flags & kvx::ui::PSWIZB_NEXT));
            EXPECT_EQ(FinishButton(sheet)->isVisible(), finish);
            EXPECT_EQ(FinishButton(sheet)->isEnabled(), finish);
            // Enter presses Next or Finish where enabled, else the button that has the focus.
            QPushButton* defaultButton = finish ? FinishButton(sheet) : NextButton(sheet);
            // A disabled default button is not checked, since Enter then falls to the focused
            // button.
            if (defaultButton->isEnabled()) {
                EXPECT_TRUE(defaultButton->isDefault());
            }
            EXPECT_TRUE(CancelButton(sheet)->isEnabled());
        }
    });
}

/// The user's ways to end the wizard.
std::vector<std::pair<const char*, std::function<void(CPropSheetEx&)>>> CancelWays() {
    // Cancel button, Escape key and window close; each must reach the active page's cancel
    // handling.
    return {
        {"Cancel", [](CPropSheetEx& sheet) { Click(CancelButton(sheet)); }},
        {"Escape", [](CPropSheetEx& sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); }},
        {"close button", [](CPropSheetEx& sheet) { sheet.close(); }},
    };
}

TEST_F(SheetTest, CancelEscapeAndCloseEndTheWizardThroughTheActivePageAndLeaveTheListFileAlone) {
    // A list file written beforehand must come back byte for byte, showing that no way of
    // cancelling rewrites it.
    const QByteArray listFile = "PASSED,/c/client.sto,-\r\n";
    ASSERT_TRUE(kvx::testsupport::WriteFileBytes(Path("work/KVXPREPW.lst"), listFile));
    int runs = 0;
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        for (const auto& [way, cancel] : CancelWays()) {
            // Each way is tried on the welcome page and on the introduction page, six sheets in
            // all.
            for (int page = 0; page < 2; ++page) {
                SCOPED_TRACE(std::string(way) + " on page " + std::to_string(page));
                CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
                sheet.CreatePages();
                Start(sheet, page);
                cancel(sheet);
                EXPECT_FALSE(sheet.isVisible());
                EXPECT_EQ(sheet.result(), QDialog::Rejected);
                ++runs;
                const QStringList log = LogTexts();
                // The cancel line must come last and must follow the activation of the page the
                // sheet started on.
                EXPECT_EQ(log.value(log.size() - 1), kCancelled);
                EXPECT_EQ(log.value(log.size() - 2), page == 0 ? kWelcomeActive : kIntroActive);
                // runs counts every cancelled sheet so far, so the log must hold exactly one
                // cancel line per sheet, never two.
                EXPECT_EQ(log.count(kCancelled), runs);
            }
        }
    });
    EXPECT_EQ(kvx::testsupport::ReadFileBytes(Path("work/KVXPREPW.lst")), listFile);
}

// While Cancel is unavailable the window offers no close button and none of the user's ways ends
// the wizard; a termination request still does, as Cancel would.
TEST_F(SheetTest, WhileCancelIsUnavailableNoWayOfTheUsersEndsTheWizard) {
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
        sheet.CreatePages();
        Start(sheet, 1);
        // Reads the flags of the native window rather than the widget, so the check sees what the
        // platform was asked to draw.
        const auto closeButton = [&sheet] {
            return sheet.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint);
        };
        EXPECT_TRUE(closeButton());
        // Disabling Cancel must also drop the close button from the window.
        sheet.EnableCancel(false);
        EXPECT_FALSE(CancelButton(sheet)->isEnabled());
        EXPECT_FALSE(closeButton());
        for (const auto& [way, cancel] : CancelWays()) {
            SCOPED_TRACE(way);
            cancel(sheet);
            // Each way leaves the sheet open while Cancel is disabled.
            EXPECT_TRUE(sheet.isVisible());
        }
        EXPECT_FALSE(LogTexts().contains(kCancelled));
        sheet.EnableCancel(true);
        EXPECT_TRUE(CancelButton(sheet)->isEnabled());
        EXPECT_TRUE(closeButton());
        // Once Cancel is back, the native window's flags equal the widget's flags again, so no
        // stale hint is left behind.
        EXPECT_EQ(sheet.windowHandle()->flags(), sheet.windowFlags());

        sheet.EnableCancel(false);
        // reject ends the sheet and logs the cancel line even with Cancel disabled.
        sheet.reject();
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(LogTexts().value(LogTexts().size() - 1), kCancelled);
    });
}

// Uses a plain CPropSheetEx with just the welcome and completion pages, so the completion page is
// the last one.
TEST_F(SheetTest, CompletionPageOffersBackAndFinishAndFinishEndsWithoutCancel) {
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        CPropSheetEx sheet(QStringLiteral("t"), nullptr, 0);
        sheet.AddPage(new kvx::ui::CPageWelcome(app));
        sheet.AddPage(new kvx::ui::CPageComplete(app));
        Start(sheet, 1);
        EXPECT_TRUE(BackButton(sheet)->isEnabled());
        EXPECT_FALSE(NextButton(sheet)->isVisible());
        EXPECT_TRUE(FinishButton(sheet)->isVisible() && FinishButton(sheet)->isEnabled());
        EXPECT_TRUE(FinishButton(sheet)->isDefault());

        Click(BackButton(sheet));
        EXPECT_EQ(Active(sheet), QStringLiteral("CPageWelcome"));
        Click(NextButton(sheet));
        EXPECT_EQ(Active(sheet), QStringLiteral("CPageComplete"));
        // Return presses Finish, the default button, which accepts the sheet rather than rejecting
        // it.
        QTest::keyClick(&sheet, Qt::Key_Return);
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_FALSE(sheet.isVisible());
    });
    // The three activations in order are start on completion, Back to welcome, then Next to
    // completion; no cancel line follows them.
    const QStringList log = LogTexts();
    EXPECT_EQ(log.mid(log.size() - 3),
              (QStringList{kCompleteActive, kWelcomeActive, kCompleteActive}));
}

TEST_F(SheetTest, EnterAndMnemonicsWorkTheButtonsAndTabReachesEveryNamedControl) {
    const int queueManagers = 1; // so that every page is there
    RunApp(
        [&](CDAVOdeveRodizAriApp& app) {
            CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
            sheet.CreatePages();
            Start(sheet);
            // Key clicks only reach the sheet's shortcuts once its window is active, so activation
            // is awaited before any key is sent.
            sheet.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));

            // On the welcome page Return presses Next.
            QTest::keyClick(&sheet, Qt::Key_Return);
            EXPECT_EQ(Active(sheet), QStringLiteral("CPageIntro"));
            // A mnemonic clicks its button visibly, a moment later.
            QTest::keyClick(&sheet, Qt::Key_B, Qt::AltModifier);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Active(sheet) == QLatin1String("CPageWelcome"); }));
            QTest::keyClick(&sheet, Qt::Key_N, Qt::AltModifier);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Active(sheet) == QLatin1String("CPageIntro"); }));
            QTest::keyClick(&sheet, Qt::Key_M, Qt::AltModifier); // the help topic is asked for
            // Either the topic opens or a message box says it is missing; exactly one of the two
            // must happen.
            EXPECT_TRUE(QTest::qWaitFor([&] { return ui.opened.size() + ui.boxes.size() == 1; }));

            for (int page = 0; page < sheet.GetPageCount(); ++page) {
                sheet.SetActivePage(page);
                SCOPED_TRACE(Active(sheet).toStdString());
                // Walk the tab chain once round from the first control.
                QList<QWidget*> reached;
                QWidget* start = CancelButton(sheet);
                // Follows nextInFocusChain from the Cancel button until it comes back to it,
                // collecting the visible, enabled widgets that accept Tab focus. Cancel itself is
                // added after the loop.
                for (QWidget* w = start->nextInFocusChain(); w != start;
                     w = w->nextInFocusChain()) {
                    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                        reached.push_back(w);
                }
                reached.push_back(start);
                // Every visible, enabled push button of the sheet must be in that round.
                for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
                    if (button->isVisible() && button->isEnabled()) {
                        EXPECT_TRUE(reached.contains(button)) << button->objectName().toStdString();
                    }
                }
                for (QWidget* control : sheet.findChildren<QWidget*>()) {
                    const auto* label = qobject_cast<QLabel*>(control);
                    // A list is named by its purpose, its header's sections by their texts.
                    const bool named = qobject_cast<QAbstractButton*>(control) ||
                                       (qobject_cast<QAbstractItemView*>(control) &&
                                        !qobject_cast<QHeaderView*>(control)) ||
                                       (label && !label->text().isEmpty());
                    if (!named || !control->isVisible())
                        continue;
                    // A named control must expose a non-empty accessible name, so screen readers
                    // can announce it.
                    QAccessibleInterface* accessible =
                        QAccessible::queryAccessibleInterface(control);
                    ASSERT_NE(accessible, nullptr);
                    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                        << control->metaObject()->className() << " "
                        << control->objectName().toStdString();
                }
            }
            sheet.reject();
        },
        0x0409, queueManagers);
}

// Writes the introduction's help page under bin/doc/en_US and makes each open through the
// fixture's ui report success.
TEST_F(SheetTest, HelpOpensTheIntroductionTopicOrSaysItIsMissingAndOtherTopicsDoNothing) {
    const QString page = Path("bin/doc/en_US/mi10270_.htm");
    ASSERT_TRUE(QDir().mkpath(Path("bin/doc/en_US")));
    ASSERT_TRUE(kvx::testsupport::WriteFileBytes(page, "<html></html>"));
    ui.openSucceeds = true;
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        CPropSheetEx sheet(QStringLiteral("t"), nullptr, 0);
        sheet.AddPage(new kvx::ui::CPageWelcome(app));
        sheet.AddPage(new kvx::ui::CPageIntro(app));
        sheet.AddPage(new kvx::ui::CPageComplete(app));
        Start(sheet);
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));

        // The welcome and completion pages ask for topics without a page: nothing happens.
        QTest::keyClick(&sheet, Qt::Key_F1);
        // Index 2 is the completion page in this three-page sheet.
        sheet.SetActivePage(2);
        QTest::keyClick(&sheet, Qt::Key_F1);
        EXPECT_TRUE(ui.opened.empty());
        EXPECT_TRUE(ui.boxes.empty());

        // On the introduction page, the More information button and F1 each open the same topic,
        // giving two entries.
        sheet.SetActivePage(1);
        Click(sheet.findChild<QPushButton*>(QStringLiteral("moreInformation")));
        QTest::keyClick(&sheet, Qt::Key_F1);
        EXPECT_EQ(ui.opened, (std::vector<QString>{page, page}));

        // With the page removed, the button shows one warning box instead, and the introduction
        // page stays active.
        ASSERT_TRUE(QFile::remove(page));
        Click(sheet.findChild<QPushButton*>(QStringLiteral("moreInformation")));
        ASSERT_EQ(ui.boxes.size(), 1U);
        EXPECT_EQ(ui.boxes[0].caption, UiStringId::HelpNotFoundCaption);
        EXPECT_EQ(ui.boxes[0].text, UiStringId::HelpNotFoundText);
        EXPECT_EQ(ui.boxes[0].icon, kvx::engine::IUserInterface::Icon::Warning);
        EXPECT_EQ(Active(sheet), QStringLiteral("CPageIntro"));
        sheet.reject();
    });
    // The missing topic is logged with its file name and the full path that was searched.
    EXPECT_TRUE(LogTexts().contains(
        QStringLiteral("Help topic 'mi10270_.htm' not found, full path '%1'").arg(page)));
}

} // namespace
} // namespace kvx::uitest
