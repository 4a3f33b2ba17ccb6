// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/prop_page_ex.h"

class QTreeWidget;

namespace kvx::engine {
class CStoreList;
}

namespace kvx::ui {

/// The page on which the user names the store files of the clients on this computer: those of
/// the list file of an earlier run, and those added here. It never holds Next back.
class CPageClientSelect final : public CPropPageEx {
    Q_OBJECT

public:
    /// `storeList` is the sheet's; client entries are added to and removed from it.
    CPageClientSelect(kvx::engine::CDAVOdeveRodizAriApp& app, kvx::engine::CStoreList& storeList);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    /// Writes the list file, including the clients added on this visit, then goes on.
    int OnWizardNext() override;
    void OnHelp() override;

    /// The column as wide as its widest path, Remove for a selected row, Back and Next always.
    void UpdateList();
    /// "Add...": a client store file through the file dialog, unless another entry has it.
    void OnAdd();
    /// "Remove": the selected row and its entry together.
    void OnRemove();

private:
    QPushButton* m_remove;
    QPushButton* m_add;
    QTreeWidget* m_list;
    kvx::engine::CStoreList& m_storeList;
};

} // namespace kvx::ui
