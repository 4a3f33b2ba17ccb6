// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/wizard_sheet_data.h"

#include "kvx/engine/queue_manager_discovery.h"
#include "kvx/engine/wizard_app.h"

namespace kvx::engine {

CWizardSheetData::CWizardSheetData(CDAVOdeveRodizAriApp& app)
    : m_app(app), m_storeList(app, app.UserInterface(), app.Context()) {}

void CWizardSheetData::InitStoreList() {
    m_nQmgrCount = 0;
    if (const kvx::registry::Registry* registry = m_app.Context().registry) {
        m_nQmgrCount += DiscoverQueueManagers(*registry, m_storeList, m_app, m_app.Context());
    } else {
        // Without a registry there is nothing to enumerate; the log still shows the attempt.
        m_app.LogMessage(LogMessageId::EnumeratingQmgrs);
        m_app.LogNumber(LogMessageId::QmgrTotal, 0);
    }
    m_storeList.SetListFile(CStoreList::MakeListFilePath(m_app.GetDataDirectory()));
    m_storeList.ReadStoreList();
}

} // namespace kvx::engine
