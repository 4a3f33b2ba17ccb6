// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/page_client_select.h"

#include "kvx/engine/store_list.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/prop_sheet_ex.h"
#include "kvx/ui/report_list.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvx::ui {

using namespace kvx::i18n;

namespace dialog = kvx::wizardres::dialog;
using kvx::engine::kPlaceholder;
using kvx::wizardres::HelpTopicId;
using kvx::wizardres::LogMessageId;

// Lists the store path of each entry whose queue manager name is the placeholder. Each row is
// bound to its entry, and Add and Remove change both the rows and m_storeList.
CPageClientSelect::CPageClientSelect(kvx::engine::CDAVOdeveRodizAriApp& app,
                                     kvx::engine::CStoreList& storeList)
    : CPropPageEx(app, static_cast<unsigned>(PageStringId::ClientSelectHeader),
                  static_cast<unsigned>(PageStringId::ClientSelectSubheader)),
      m_storeList(storeList) {
    setObjectName(QStringLiteral("CPageClientSelect"));
    setWindowTitle(UiText(dialog::kClientCaption));
    QVBoxLayout* body = CreateInteriorFrame();
    body->setContentsMargins(Units().X(13), 0, Units().X(14), 0);

    body->addSpacing(Units().Y(8));
    m_list = MakeReportList(this, "clientList", UiText(dialog::kClientList),
                            {UiText(UiStringId::CertificateStoreHeader)});
    // One column, as wide as the widest path, so that long paths scroll rather than shrink.
    m_list->header()->setStretchLastSection(false);
    m_list->setMinimumSize(Units().Size(307, 75));
    body->addWidget(m_list, 1);

    body->addSpacing(Units().Y(4));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addSpacing(Units().X(1));
    m_add = MakeButton(UiText(dialog::kClientAdd), "addStore", 50, 14);
    buttons->addWidget(m_add);
    buttons->addSpacing(Units().X(5));
    m_remove = MakeButton(UiText(dialog::kClientRemove), "removeStore", 50, 14);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    body->addLayout(buttons);

    body->addSpacing(Units().Y(27));
    AddAdviceFoot(body, UiText(dialog::kClientAdvice), UiText(dialog::kClientMoreInformation),
                  {.left = 1, .top = 0, .width = 197, .height = 16, .right = 10});
    body->addSpacing(Units().Y(12));

    // A change of selection runs UpdateList, which turns Remove on once a row is selected.
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateList(); });
}

// Fills the rows from the current store list, skipping every entry that has a real queue manager
// name.
bool CPageClientSelect::OnInitDialog() {
    CPropPageEx::OnInitDialog();
    for (const auto& entry : m_storeList.GetStoreList()) {
        if (entry->qmgrName != kPlaceholder)
            continue;
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, entry->storePath);
        SetEntry(row, entry.get());
    }
    // Sizes the column and sets Remove, which stays off when no entry qualified.
    UpdateList();
    return true;
}

bool CPageClientSelect::OnSetActive() {
    // UpdateList also sets Back and Next, which the other pages of the sheet change.
    UpdateList();
    App().LogMessage(LogMessageId::PageClientSelectActive);
    return CPropPageEx::OnSetActive();
}

// Saves the list on leaving; it returns 0 whatever the write does.
int CPageClientSelect::OnWizardNext() {
    m_storeList.WriteStoreList();
    return 0;
}

void CPageClientSelect::OnHelp() {
    App().ShowHelpTopic(HelpTopicId::ClientStorePage);
}

void CPageClientSelect::UpdateList() {
    // The column is as wide as the widest of its contents, the viewport and each row text in the
    // list font. E.g. a 400 px viewport and a 620 px longest path give 620, so the list scrolls
    // sideways.
    m_list->resizeColumnToContents(0);
    int width = std::max(m_list->columnWidth(0), m_list->viewport()->width());
    // An empty list always turns Remove off.
    if (m_list->topLevelItemCount() == 0) {
        m_remove->setEnabled(false);
    } else {
        const QFontMetrics metrics(m_list->font());
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            width = std::max(width, metrics.horizontalAdvance(m_list->topLevelItem(i)->text(0)));
        // Without a selection Remove keeps its state; it does nothing then.
        if (FirstSelectedRow(m_list))
            m_remove->setEnabled(true);
    }
    m_list->setColumnWidth(0, width);
    // Back and Next are both on whatever the list holds, so the page can be passed with no stores.
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

void CPageClientSelect::OnAdd() {
    // An empty QString opens the chooser with no initial path; nothing changes on cancel or when
    // the store list refuses the file.
    const std::optional<QString> chosen = App().UserInterface().ChooseStoreFile(QString());
    if (!chosen || !m_storeList.AddClientStoreFile(*chosen))
        return;
    // The new row is bound to the last entry of the store list, taken as the one just added.
    kvx::engine::CStoreEntry* entry = m_storeList.GetStoreList().back().get();
    auto* row = new QTreeWidgetItem(m_list);
    row->setText(0, entry->storePath);
    SetEntry(row, entry);
    UpdateList();
}

void CPageClientSelect::OnRemove() {
    // Only the first selected row is removed.
    QTreeWidgetItem* row = FirstSelectedRow(m_list);
    const kvx::engine::CStoreEntry* entry = EntryOf(row);
    if (!entry)
        return;
    // The row is deleted only when the store list removed the entry, so rows and entries stay in
    // step.
    if (m_storeList.RemoveStoreFile(entry)) {
        delete row;
        UpdateList();
    }
}

} // namespace kvx::ui
