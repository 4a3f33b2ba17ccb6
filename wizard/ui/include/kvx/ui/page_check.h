// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/prop_page_ex.h"

#include <QIcon>

#include <array>
#include <stop_token>

class QTreeWidget;

namespace kvx::engine {
class CStoreList;
}

namespace kvx::ui {

/// The page that checks every identified store file each time it becomes active, shows each
/// with its status, and offers Next only when every store is ready for migration. Retest checks
/// the stores that are not ready again; File Details shows the checker's output for one.
class CPageCheck final : public CPropPageEx {
    Q_OBJECT

public:
    /// `storeList` is the sheet's. A check pass that lasts longer than `progressDelayMs` shows
    /// its progress.
    CPageCheck(kvx::engine::CDAVOdeveRodizAriApp& app, kvx::engine::CStoreList& storeList,
               int progressDelayMs = 500);

    /// The log's summary of the list, the check pass over every store, the list, the buttons.
    bool OnSetActive() override;
    /// Logged; a pass that runs is stopped, its checker ended, and nothing is written.
    void OnCancel() override;
    void OnHelp() override;

    /// The checker over the stores that need it (all when `fTestAll`, else those not ready),
    /// with nothing on the page to press meanwhile. False when Cancel stopped it.
    bool RunCheckPass(bool fTestAll);
    /// One row per store file, in list order, with its status text and icon.
    void FillList();
    /// Back only while a store is not ready; Details only with a selected row.
    void UpdateButtons();
    /// "Retest": the stores that are not ready again.
    void OnRetest();
    /// "Details...": the checker's output for the selected store.
    void OnDetails();

private:
    QTreeWidget* m_list;
    QPushButton* m_details;
    QPushButton* m_retest;
    /// Indexed by the state's image: none, ready, not ready.
    std::array<QIcon, 3> m_images;
    kvx::engine::CStoreList& m_storeList;
    int m_progressDelayMs;
    /// Stops the pass that runs, if one does.
    std::stop_source m_stop;
};

} // namespace kvx::ui
