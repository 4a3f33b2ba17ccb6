// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/page_complete.h"

#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/prop_sheet_ex.h"

#include <QVBoxLayout>

namespace kvx::ui {

using namespace kvx::i18n;

namespace dialog = kvx::wizardres::dialog;
using kvx::wizardres::HelpTopicId;
using kvx::wizardres::LogMessageId;

// An exterior page with both header string ids 0: a title and two text blocks in one column.
CPageComplete::CPageComplete(kvx::engine::CDAVOdeveRodizAriApp& app) : CExteriorPage(app, 0, 0) {
    setObjectName(QStringLiteral("CPageComplete"));
    setWindowTitle(UiText(dialog::kCompleteCaption));
    QVBoxLayout* column = CreateExteriorFrame(UiText(dialog::kCompleteTitle));
    AddText(column, UiText(dialog::kCompleteText1), "completedText", 11, 199, 32);
    AddText(column, UiText(dialog::kCompleteText2), "readyText", 7, 199, 32);
    // The stretch keeps the texts at the top of the column.
    column->addStretch(1);
}

bool CPageComplete::OnSetActive() {
    // Only Back and Finish are on, so the wizard cannot go further from here.
    SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    App().LogMessage(LogMessageId::PageCompleteActive);
    return CExteriorPage::OnSetActive();
}

// Help shows the completion page's topic.
void CPageComplete::OnHelp() {
    App().ShowHelpTopic(HelpTopicId::CompletePage);
}

} // namespace kvx::ui
