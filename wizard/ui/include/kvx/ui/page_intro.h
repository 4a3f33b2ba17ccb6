// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/prop_page_ex.h"

namespace kvx::ui {

/// The second page: why the store files must be checked before the newer release is installed,
/// with a help topic behind "More Information...".
class CPageIntro final : public CPropPageEx {
    Q_OBJECT

public:
    explicit CPageIntro(kvx::engine::CDAVOdeveRodizAriApp& app);

    bool OnSetActive() override;
    void OnHelp() override;
};

} // namespace kvx::ui
