// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/exterior_page.h"

namespace kvx::ui {

// The base page's setup runs first, and only then is the title font applied.
bool CExteriorPage::OnInitDialog() {
    CPropPageEx::OnInitDialog();
    // Either the title label or its font may be absent; then the label keeps its font.
    if (Title() && m_pTitleFont)
        Title()->setFont(*m_pTitleFont);
    return true;
}

} // namespace kvx::ui
