// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/wizard_sheet.h"

#include "kvx/engine/wizard_app.h"
#include "kvx/ui/page_intro.h"
#include "kvx/ui/page_welcome.h"
#include "kvx/ui/ui_text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace kvx::ui {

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
    InitStoreList();
}

CDAVOdeveRodizAriSheet::~CDAVOdeveRodizAriSheet() {
    DeletePages();
}

void CDAVOdeveRodizAriSheet::InitStoreList() {
    m_data.InitStoreList();
}

void CDAVOdeveRodizAriSheet::CreatePages() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpiY = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
    m_pTitleFont = MakeTitleFont(QApplication::font("QMessageBox"), dpiY);

    m_pPageWelcome = new CPageWelcome(*m_pApp);
    m_pPageWelcome->SetTitleFont(TitleFont());
    AddPage(m_pPageWelcome);
    m_pPageIntro = new CPageIntro(*m_pApp);
    AddPage(m_pPageIntro);
    // The store and check pages, and the completion page behind them, are not built yet: until
    // they are, the introduction is the last page and Next stays disabled there.
}

void CDAVOdeveRodizAriSheet::DeletePages() {
    DeletePage(m_pPageWelcome);
    DeletePage(m_pPageIntro);
}

template <typename Page> void CDAVOdeveRodizAriSheet::DeletePage(Page*& page) {
    if (!page)
        return;
    RemovePage(page);
    delete page;
    page = nullptr;
}

} // namespace kvx::ui
