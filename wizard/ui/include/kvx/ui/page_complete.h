// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/exterior_page.h"

namespace kvx::ui {

/// The last page, reached only when every identified store is ready: says so and offers Finish.
class CPageComplete final : public CExteriorPage {
    Q_OBJECT

public:
    explicit CPageComplete(kvx::engine::CDAVOdeveRodizAriApp& app);

    bool OnSetActive() override;
    void OnHelp() override;
};

} // namespace kvx::ui
