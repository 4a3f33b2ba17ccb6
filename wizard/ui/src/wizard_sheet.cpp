// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/wizard_sheet.h"

#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/page_check.h"
#include "kvx/ui/page_client_select.h"
#include "kvx/ui/page_complete.h"
#include "kvx/ui/page_intro.h"
#include "kvx/ui/page_qmgr_select.h"
#include "kvx/ui/page_welcome.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace kvx::ui {

using namespace kvx::i18n;

// Starts from the message box font and sets a bold family and a pixel size equal to 12 points at
// the given dpi: 12 * 96 / 72 = 16 px at 96 dpi, 24 px at 144.
QFont MakeTitleFont(QFont messageBoxFont, int logicalDpiY) {
    messageBoxFont.setFamily(QStringLiteral("Ariel Bold"));
    messageBoxFont.setWeight(QFont::Bold);
    messageBoxFont.setPixelSize(12 * logicalDpiY / 72);
    return messageBoxFont;
}

CDAVOdeveRodizAriSheet::CDAVOdeveRodizAriSheet(kvx::engine::CDAVOdeveRodizAriApp& app,
                                               kvx::wizardres::UiStringId caption, QWidget* parent,
                                               int firstPage)
    : CPropSheetEx(UiText(caption), parent, firstPage), m_pApp(&app), m_data(app) {
    // The store list is loaded before any page is made, since CreatePages and the list pages read
    // it.
    InitStoreList();
}

CDAVOdeveRodizAriSheet::~CDAVOdeveRodizAriSheet() {
    // Removes and deletes any pages still present; pages already deleted are null and skipped.
    DeletePages();
}

void CDAVOdeveRodizAriSheet::InitStoreList() {
    m_data.InitStoreList();
}

void CDAVOdeveRodizAriSheet::CreatePages() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dpi is assumed.
    const int dpiY = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
    m_pTitleFont = MakeTitleFont(QApplication::font("QMessageBox"), dpiY);

    m_pPageWelcome = new CPageWelcome(*m_pApp);
    m_pPageWelcome->SetTitleFont(TitleFont());
    AddPage(m_pPageWelcome);
    m_pPageIntro = new CPageIntro(*m_pApp);
    AddPage(m_pPageIntro);
    // The queue manager page exists only when there is at least one, so the later pages' indexes
    // depend on it.
    if (m_data.QmgrCount() > 0) {
        m_pPageQmgrSelect = new CPageQmgrSelect(*m_pApp, m_data.StoreList());
        AddPage(m_pPageQmgrSelect);
    }
    m_pPageClientSelect = new CPageClientSelect(*m_pApp, m_data.StoreList());
    AddPage(m_pPageClientSelect);
    m_pPageCheck = new CPageCheck(*m_pApp, m_data.StoreList());
    AddPage(m_pPageCheck);
    m_pPageComplete = new CPageComplete(*m_pApp);
    // Only the welcome and completion pages get the title font.
    m_pPageComplete->SetTitleFont(TitleFont());
    AddPage(m_pPageComplete);
}

// Each member is deleted at most once: DeletePage nulls it, so RunWizardSheet's call and the
// destructor's call do not clash.
void CDAVOdeveRodizAriSheet::DeletePages() {
    DeletePage(m_pPageWelcome);
    DeletePage(m_pPageIntro);
    DeletePage(m_pPageQmgrSelect);
    DeletePage(m_pPageClientSelect);
    DeletePage(m_pPageCheck);
    DeletePage(m_pPageComplete);
}

// The page is taken out of the sheet, which reparents it, before it is deleted; the pointer is
// then nulled so another call does nothing.
template <typename Page> void CDAVOdeveRodizAriSheet::DeletePage(Page*& page) {
    if (!page)
        return;
    RemovePage(page);
    delete page;
    page = nullptr;
}

} // namespace kvx::ui
