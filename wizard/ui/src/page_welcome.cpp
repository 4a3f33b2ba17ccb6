// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/page_welcome.h"

#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/prop_sheet_ex.h"

#include <QVBoxLayout>

namespace kvx::ui {

using namespace kvx::i18n;

namespace dialog = kvx::wizardres::dialog;
using kvx::wizardres::HelpTopicId;
using kvx::wizardres::LogMessageId;

// An exterior page with both header string ids 0: a title and four text blocks in one column.
CPageWelcome::CPageWelcome(kvx::engine::CDAVOdeveRodizAriApp& app) : CExteriorPage(app, 0, 0) {
    setObjectName(QStringLiteral("CPageWelcome"));
    setWindowTitle(UiText(dialog::kWelcomeCaption));
    QVBoxLayout* column = CreateExteriorFrame(UiText(dialog::kWelcomeTitle));
    AddText(column, UiText(dialog::kWelcomeText1), "purposeText", 11, 199, 28);
    AddText(column, UiText(dialog::kWelcomeText2), "storesText", 1, 199, 20);
    AddText(column, UiText(dialog::kWelcomeText3), "cancelText", 1, 199, 30);
    AddText(column, UiText(dialog::kWelcomeText4), "continueText", 12, 199, 16);
    // The stretch keeps the texts at the top of the column.
    column->addStretch(1);
}

bool CPageWelcome::OnSetActive() {
    // Only Next is on, so there is no Back from this page.
    SetWizardButtons(PSWIZB_NEXT);
    App().LogMessage(LogMessageId::PageWelcomeActive);
    return CExteriorPage::OnSetActive();
}

void CPageWelcome::OnHelp() {
    // Help shows the welcome page's topic.
    App().ShowHelpTopic(HelpTopicId::WelcomePage);
}

} // namespace kvx::ui
