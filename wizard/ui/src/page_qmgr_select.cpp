// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/page_qmgr_select.h"

#include "kvx/engine/store_choices.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/prop_sheet_ex.h"
#include "kvx/ui/report_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvx::ui {

using namespace kvx::i18n;

namespace dialog = kvx::wizardres::dialog;
using kvx::engine::kPlaceholder;
using kvx::wizardres::HelpTopicId;
using kvx::wizardres::LogMessageId;

// Lists each entry that has a real queue manager name, with its store path or a Not used text. The
// user locates a store file for an entry or marks it not used. Next stays off until
// QmgrsWithoutStore finds none.
CPageQmgrSelect::CPageQmgrSelect(kvx::engine::CDAVOdeveRodizAriApp& app,
                                 kvx::engine::CStoreList& storeList)
    : CPropPageEx(app, static_cast<unsigned>(PageStringId::QmgrSelectHeader),
                  static_cast<unsigned>(PageStringId::QmgrSelectSubheader)),
      m_storeList(storeList) {
    setObjectName(QStringLiteral("CPageQmgrSelect"));
    setWindowTitle(UiText(dialog::kQmgrCaption));
    QVBoxLayout* body = CreateInteriorFrame();
    body->setContentsMargins(Units().X(17), 0, Units().X(17), 0);

    body->addSpacing(Units().Y(7));
    m_list = MakeReportList(
        this, "qmgrList", UiText(dialog::kQmgrList),
        {UiText(UiStringId::QueueManagerHeader), UiText(UiStringId::CertificateStoreHeader)});
    m_list->setMinimumSize(Units().Size(300, 65));
    body->addWidget(m_list, 1);

    body->addSpacing(Units().Y(5));
    m_locate = MakeButton(UiText(dialog::kQmgrLocate), "locateStore", 82, 14);
    body->addWidget(m_locate, 0, Qt::AlignLeft);

    body->addSpacing(Units().Y(6));
    m_notUsed = new QCheckBox(UiText(dialog::kQmgrNotUsed), this);
    m_notUsed->setObjectName(QStringLiteral("notUsed"));
    m_notUsed->setMinimumSize(Units().Size(125, 10));
    body->addWidget(m_notUsed, 0, Qt::AlignLeft);

    body->addSpacing(Units().Y(21));
    AddAdviceFoot(body, UiText(dialog::kQmgrAdvice), UiText(dialog::kQmgrMoreInformation),
                  {.left = 4, .top = 0, .width = 197, .height = 16, .right = 7});
    body->addSpacing(Units().Y(12));

    // Toggled, not clicked: assistive technologies change the box without a click. Setting the
    // box to what the row already is changes nothing.
    connect(m_notUsed, &QCheckBox::toggled, this, [this](bool checked) {
        // Acts only when the box disagrees with the selected entry. UpdateButtons sets the box to
        // match the entry, so its own setChecked never calls OnNotUsed back.
        const kvx::engine::CStoreEntry* entry = EntryOf(FirstSelectedRow(m_list));
        if (entry && checked != (entry->storePath == kPlaceholder))
            OnNotUsed();
    });
    connect(m_locate, &QPushButton::clicked, this, [this] { OnLocateStore(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

// Skips the entries with a placeholder queue manager name, which the client page lists.
bool CPageQmgrSelect::OnInitDialog() {
    CPropPageEx::OnInitDialog();
    for (const auto& entry : m_storeList.GetStoreList()) {
        if (entry->qmgrName == kPlaceholder)
            continue;
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, entry->qmgrName);
        SetEntry(row, entry.get());
        // A placeholder storePath shows as the Not used text rather than the placeholder itself.
        row->setText(1, entry->storePath == kPlaceholder ? UiText(UiStringId::StoreNotUsed)
                                                         : entry->storePath);
    }
    UpdateButtons();
    return true;
}

bool CPageQmgrSelect::OnSetActive() {
    // Back and Next are recomputed on each visit from the current store list.
    UpdateButtons();
    App().LogMessage(LogMessageId::PageQmgrSelectActive);
    return CPropPageEx::OnSetActive();
}

int CPageQmgrSelect::OnWizardNext() {
    // Saves the list on leaving; it returns 0 whatever the write does.
    m_storeList.WriteStoreList();
    return 0;
}

void CPageQmgrSelect::OnHelp() {
    App().ShowHelpTopic(HelpTopicId::QmgrStorePage);
}

void CPageQmgrSelect::UpdateButtons() {
    // Next is on only when QmgrsWithoutStore finds no queue manager left without a store.
    SetWizardButtons(kvx::engine::QmgrsWithoutStore(m_storeList).empty() ? PSWIZB_BACK | PSWIZB_NEXT
                                                                         : PSWIZB_BACK);

    // With a selection, Locate is on unless the entry is not used, and the box mirrors the entry.
    // Without one, both are off and the box is cleared.
    if (const kvx::engine::CStoreEntry* entry = EntryOf(FirstSelectedRow(m_list))) {
        const bool notUsed = entry->storePath == kPlaceholder;
        m_locate->setEnabled(!notUsed);
        m_notUsed->setEnabled(true);
        m_notUsed->setChecked(notUsed);
    } else {
        m_locate->setEnabled(false);
        m_notUsed->setEnabled(false);
        m_notUsed->setChecked(false);
    }
    // The column widths follow the row texts that Locate and Not used change.
    AutoSizeColumns(m_list);
}

void CPageQmgrSelect::OnLocateStore() {
    QTreeWidgetItem* row = FirstSelectedRow(m_list);
    kvx::engine::CStoreEntry* entry = EntryOf(row);
    // The selection can be gone when Locate fires; the buttons are then brought back in line with
    // it.
    if (!entry) {
        UpdateButtons();
        return;
    }
    // The chooser starts from InitialStorePath. The row text changes only when LocateStore reports
    // Changed, so a cancel or an unchanged choice leaves the row as it is.
    const std::optional<QString> chosen =
        App().UserInterface().ChooseStoreFile(kvx::engine::InitialStorePath(*entry));
    if (chosen && kvx::engine::LocateStore(m_storeList, *entry, *chosen) ==
                      kvx::engine::LocateResult::Changed) {
        row->setText(1, *chosen);
    }
    UpdateButtons();
}

void CPageQmgrSelect::OnNotUsed() {
    QTreeWidgetItem* row = FirstSelectedRow(m_list);
    kvx::engine::CStoreEntry* entry = EntryOf(row);
    if (!entry)
        return;
    // After the toggle, the row shows Not used, or an empty cell until a store is located.
    kvx::engine::ToggleNotUsed(*entry);
    row->setText(1,
                 entry->storePath == kPlaceholder ? UiText(UiStringId::StoreNotUsed) : QString());
    // UpdateButtons sets the box to the new state; the toggled handler then finds them in
    // agreement and stops.
    UpdateButtons();
}

} // namespace kvx::ui
