// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/page_check.h"

#include "kvx/engine/check_pass.h"
#include "kvx/engine/store_choices.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/check_progress.h"
#include "kvx/ui/file_details_dlg.h"
#include "kvx/ui/prop_sheet_ex.h"
#include "kvx/ui/report_list.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace kvx::ui {

using namespace kvx::i18n;

namespace dialog = kvx::wizardres::dialog;
using kvx::engine::kPlaceholder;
using kvx::wizardres::HelpTopicId;
using kvx::wizardres::LogMessageId;

CPageCheck::CPageCheck(kvx::engine::CDAVOdeveRodizAriApp& app, kvx::engine::CStoreList& storeList,
                       int progressDelayMs)
    : CPropPageEx(app, static_cast<unsigned>(PageStringId::CheckHeader),
                  static_cast<unsigned>(PageStringId::CheckSubheader)),
      m_images{QIcon(QStringLiteral(":/pictures/status_empty.svg")),
               QIcon(QStringLiteral(":/pictures/status_ready.svg")),
               QIcon(QStringLiteral(":/pictures/status_failed.svg"))},
      m_storeList(storeList), m_progressDelayMs(progressDelayMs) {
    setObjectName(QStringLiteral("CPageCheck"));
    setWindowTitle(UiText(dialog::kCheckCaption));
    QVBoxLayout* body = CreateInteriorFrame();
    body->setContentsMargins(Units().X(13), 0, Units().X(14), 0);

    body->addSpacing(Units().Y(8));
    m_list = MakeReportList(this, "checkList", UiText(dialog::kCheckList),
                            {UiText(UiStringId::StatusHeader),
                             UiText(UiStringId::CertificateStoreHeader),
                             UiText(UiStringId::UsedByHeader)});
    m_list->setMinimumSize(Units().Size(307, 75));
    m_list->setIconSize(QSize(16, 16));
    body->addWidget(m_list, 1);

    body->addSpacing(Units().Y(4));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addSpacing(Units().X(1));
    m_details = MakeButton(UiText(dialog::kCheckDetails), "details", 80, 14);
    buttons->addWidget(m_details);
    buttons->addSpacing(Units().X(4));
    m_retest = MakeButton(UiText(dialog::kCheckRetest), "retest", 80, 14);
    buttons->addWidget(m_retest);
    buttons->addStretch(1);
    body->addLayout(buttons);

    body->addSpacing(Units().Y(8));
    auto* corrective = new QHBoxLayout;
    corrective->addSpacing(Units().X(1));
    corrective->addWidget(MakeText(UiText(dialog::kCheckCorrective), "correctiveText", 306, 17));
    body->addLayout(corrective);

    body->addSpacing(Units().Y(2));
    AddAdviceFoot(body, UiText(dialog::kCheckAdvice), UiText(dialog::kCheckMoreInformation),
                  {.left = 1, .top = 4, .width = 201, .height = 13, .right = 10});
    body->addSpacing(Units().Y(11));

    connect(m_retest, &QPushButton::clicked, this, [this] { OnRetest(); });
    connect(m_details, &QPushButton::clicked, this, [this] { OnDetails(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

bool CPageCheck::OnSetActive() {
    App().LogMessage(LogMessageId::PageCheckActive);
    kvx::engine::LogCheckSummary(m_storeList, App(), UiText(UiStringId::ClientUser));
    // The window repaints while the pass runs: it shows this page's own texts, and no rows of an
    // earlier visit, whose stores may have gone since.
    ShowBannerTexts();
    m_list->clear();
    // The empty list shows its headers whole while the pass runs.
    AutoSizeColumns(m_list);
    if (RunCheckPass(true)) {
        FillList();
        UpdateButtons();
    }
    return CPropPageEx::OnSetActive();
}

void CPageCheck::OnCancel() {
    CPropPageEx::OnCancel();
    // Only a termination request gets here while a pass runs: the user's input is held then.
    m_stop.request_stop();
}

void CPageCheck::OnHelp() {
    App().ShowHelpTopic(HelpTopicId::CheckPage);
}

bool CPageCheck::RunCheckPass(bool fTestAll) {
    // The user's input is held until the pass is over, so no control of the sheet may look as
    // if it could be used meanwhile: a screen reader reads each as unavailable.
    SetWizardButtons(0);
    EnableCancel(false);
    const std::array<QWidget*, 4> held{m_list, m_details, m_retest, MoreInformationButton()};
    for (QWidget* control : held)
        control->setEnabled(false);
    m_stop = std::stop_source();
    {
        CCheckProgress progress(window(), m_progressDelayMs);
        kvx::engine::CheckerWait wait;
        wait.processEvents = true;
        wait.stop = m_stop.get_token();
        kvx::engine::RunCheckPass(
            m_storeList, fTestAll, App(),
            [&progress](int number, int total, const kvx::engine::CStoreEntry& entry) {
                progress.Next(number, total, entry);
            },
            {}, wait);
    }
    // Back, Next and Details wait for what the pass found; a stopped pass leaves them off.
    for (QWidget* control : std::array<QWidget*, 3>{m_list, m_retest, MoreInformationButton()})
        control->setEnabled(true);
    EnableCancel(true);
    if (m_stop.stop_requested())
        return false;
    // Once a pass, with the progress gone: the entries the list file has just left out again.
    m_storeList.ShowEntriesNotRecorded();
    return true;
}

void CPageCheck::FillList() {
    m_list->clear();
    for (const auto& entry : m_storeList.GetStoreList()) {
        if (entry->storePath == kPlaceholder)
            continue;
        const kvx::engine::StateDisplay display = kvx::engine::DisplayOfState(entry->state);
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, UiText(display.textId));
        row->setIcon(0, m_images.at(static_cast<std::size_t>(display.imageIndex)));
        SetEntry(row, entry.get());
        row->setText(1, entry->storePath);
        row->setText(2, kvx::engine::UsedBy(*entry, UiText(UiStringId::ClientUser)));
    }
    AutoSizeColumns(m_list);
    // Column 1 holds the long paths; the cap keeps the other two in sight.
    const int width = m_list->width();
    const int limit =
        std::max(width / 2, width - m_list->columnWidth(0) - m_list->columnWidth(2) - 4);
    if (m_list->columnWidth(1) > limit)
        m_list->setColumnWidth(1, limit);
}

void CPageCheck::UpdateButtons() {
    SetWizardButtons(kvx::engine::AllStoresReady(m_storeList) ? PSWIZB_BACK | PSWIZB_NEXT
                                                              : PSWIZB_BACK);
    m_details->setEnabled(FirstSelectedRow(m_list) != nullptr);
}

void CPageCheck::OnRetest() {
    // The pass takes the keyboard focus from every control; it comes back where it was, or to
    // Retest when that control is still unavailable.
    const QPointer<QWidget> focus = window()->focusWidget();
    if (!RunCheckPass(false))
        return;
    FillList();
    UpdateButtons();
    (focus && focus->isEnabled() && focus->isVisible() ? focus.data() : m_retest)->setFocus();
}

void CPageCheck::OnDetails() {
    const kvx::engine::CStoreEntry* entry = EntryOf(FirstSelectedRow(m_list));
    if (!entry)
        return;
    CFileDetailsDlg details(window());
    details.SetFileName(entry->storePath);
    details.SetDetails(entry->GetStdOutText());
    details.exec();
}

} // namespace kvx::ui
