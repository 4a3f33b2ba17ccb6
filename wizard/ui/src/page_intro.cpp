// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/page_intro.h"

#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/prop_sheet_ex.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::ui {

using namespace kvx::i18n;

namespace dialog = kvx::wizardres::dialog;
using kvx::wizardres::HelpTopicId;
using kvx::wizardres::LogMessageId;

// An interior page of four text blocks and a More Information button.
CPageIntro::CPageIntro(kvx::engine::CDAVOdeveRodizAriApp& app)
    : CPropPageEx(app, static_cast<unsigned>(PageStringId::IntroHeader),
                  static_cast<unsigned>(PageStringId::IntroSubheader)) {
    setObjectName(QStringLiteral("CPageIntro"));
    setWindowTitle(UiText(dialog::kIntroCaption));
    QVBoxLayout* body = CreateInteriorFrame();
    // Its side margins, 24 dialog units each, are wider than those of the list pages.
    body->setContentsMargins(Units().X(24), 0, Units().X(24), 0);
    AddText(body, UiText(dialog::kIntroText1), "repositoryText", 11, 286, 16);
    AddText(body, UiText(dialog::kIntroText2), "transferText", 9, 286, 19);
    AddText(body, UiText(dialog::kIntroText3), "chainsText", 9, 286, 20);
    AddText(body, UiText(dialog::kIntroText4), "followingPagesText", 9, 286, 21);
    QPushButton* more =
        AddButton(body, UiText(dialog::kIntroMoreInformation), "moreInformation", 14, 80, 14);
    body->addStretch(1);
    // The button goes through OnHelp, the same as the wizard's Help, so both show the intro topic.
    connect(more, &QPushButton::clicked, this, [this] { OnHelp(); });
}

bool CPageIntro::OnSetActive() {
    // Back and Next are set again on each visit, since the button state belongs to the whole
    // sheet.
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    App().LogMessage(LogMessageId::PageIntroActive);
    return CPropPageEx::OnSetActive();
}

void CPageIntro::OnHelp() {
    App().ShowHelpTopic(HelpTopicId::IntroPage);
}

} // namespace kvx::ui
