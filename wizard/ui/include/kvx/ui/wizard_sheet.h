// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/wizard_sheet_data.h"
#include "kvx/ui/prop_sheet_ex.h"
#include "kvx/wizardres/ui_strings.h"

#include <QFont>

#include <optional>

namespace kvx::engine {
class CDAVOdeveRodizAriApp;
}

namespace kvx::ui {

class CPageCheck;
class CPageClientSelect;
class CPageComplete;
class CPageIntro;
class CPageQmgrSelect;
class CPageWelcome;

/// The sheet's title font: the message-box font, bold, face "Ariel Bold" (the desktop's font
/// matching picks the face it has), 12 points at the screen's vertical resolution.
QFont MakeTitleFont(QFont messageBoxFont, int logicalDpiY);

/// The wizard: the sheet that owns, for the run, the store list with its list file, the number of
/// queue managers found, the pages and the title font of the first and last page.
class CDAVOdeveRodizAriSheet final : public CPropSheetEx {
    Q_OBJECT

public:
    /// Builds the store list at once (InitStoreList); the pages come with CreatePages.
    CDAVOdeveRodizAriSheet(kvx::engine::CDAVOdeveRodizAriApp& app,
                           kvx::wizardres::UiStringId caption, QWidget* parent, int firstPage);
    ~CDAVOdeveRodizAriSheet() override;

    /// Discovers the queue managers, then reads the list file over them.
    void InitStoreList();
    /// Makes the title font and the pages, in their order: welcome, introduction, the queue
    /// manager page when a queue manager was found, clients, check, completion.
    void CreatePages();
    /// Deletes the pages that exist.
    void DeletePages();

    kvx::engine::CStoreList& GetStoreList() { return m_data.StoreList(); }
    int QmgrCount() const { return m_data.QmgrCount(); }
    const QFont* TitleFont() const { return m_pTitleFont ? &*m_pTitleFont : nullptr; }

private:
    template <typename Page> void DeletePage(Page*& page);

    CPageWelcome* m_pPageWelcome = nullptr;
    CPageIntro* m_pPageIntro = nullptr;
    CPageQmgrSelect* m_pPageQmgrSelect = nullptr;
    CPageClientSelect* m_pPageClientSelect = nullptr;
    CPageCheck* m_pPageCheck = nullptr;
    CPageComplete* m_pPageComplete = nullptr;
    std::optional<QFont> m_pTitleFont;
    kvx::engine::CDAVOdeveRodizAriApp* m_pApp;
    kvx::engine::CWizardSheetData m_data;
};

} // namespace kvx::ui
