// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/prop_page_ex.h"

namespace kvx::ui {

/// What the welcome and completion pages share: the title in the sheet's title font.
class CExteriorPage : public CPropPageEx {
    Q_OBJECT

public:
    using CPropPageEx::CPropPageEx;

    /// The sheet's title font, owned by the sheet; set before the page is first shown.
    void SetTitleFont(const QFont* titleFont) { m_pTitleFont = titleFont; }
    /// The base initialisation, then the title font on the title, if both exist.
    bool OnInitDialog() override;

protected:
    const QFont* m_pTitleFont = nullptr;
};

} // namespace kvx::ui
