// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/exterior_page.h"

namespace kvx::ui {

/// The first page: greets the user, says what the wizard is for and that Cancel is the way out
/// where SSL is not used.
class CPageWelcome final : public CExteriorPage {
    Q_OBJECT

public:
    explicit CPageWelcome(kvx::engine::CDAVOdeveRodizAriApp& app);

    bool OnSetActive() override;
    void OnHelp() override;
};

} // namespace kvx::ui
