// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/store_list.h"

#include <QString>

namespace kvx::engine {

class CDAVOdeveRodizAriApp;

/// What the wizard sheet owns for a run, without any window: the store list with its list file
/// and the number of queue managers found. InitStoreList fills it the way the sheet's
/// construction does.
class CWizardSheetData {
public:
    /// `app` must outlive the object; the list logs through it and shows its messages through
    /// the app's user interface.
    explicit CWizardSheetData(CDAVOdeveRodizAriApp& app);

    /// Discovers the queue managers, then reads the list file from the data directory, so that
    /// recorded lines update the discovered queue managers.
    void InitStoreList();

    CStoreList& StoreList() { return m_storeList; }
    const CStoreList& StoreList() const { return m_storeList; }
    int QmgrCount() const { return m_nQmgrCount; }
    const QString& ListFile() const { return m_storeList.ListFile(); }

private:
    CDAVOdeveRodizAriApp& m_app;
    CStoreList m_storeList;
    int m_nQmgrCount = 0;
};

} // namespace kvx::engine
