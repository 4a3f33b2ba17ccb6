// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/prop_page_ex.h"

class QCheckBox;
class QTreeWidget;

namespace kvx::engine {
class CStoreList;
}

namespace kvx::ui {

/// The page on which the user confirms, for every queue manager found, the store file it uses,
/// or marks it as not using SSL. Next is offered once every queue manager has one or the other.
class CPageQmgrSelect final : public CPropPageEx {
    Q_OBJECT

public:
    /// `storeList` is the sheet's; the page edits its queue manager entries in place.
    CPageQmgrSelect(kvx::engine::CDAVOdeveRodizAriApp& app, kvx::engine::CStoreList& storeList);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    /// Writes the list file with the choices made, then goes on.
    int OnWizardNext() override;
    void OnHelp() override;

    /// Back only while a queue manager has no store file; Locate and the check box follow the
    /// selected row; the columns fit their contents.
    void UpdateButtons();
    /// "Locate Store...": a store file for the selected queue manager through the file dialog.
    void OnLocateStore();
    /// The check box: marks the selected queue manager as not using SSL, or clears the mark.
    void OnNotUsed();

private:
    QCheckBox* m_notUsed;
    QPushButton* m_locate;
    QTreeWidget* m_list;
    kvx::engine::CStoreList& m_storeList;
};

} // namespace kvx::ui
