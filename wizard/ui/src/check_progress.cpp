// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/check_progress.h"

#include "kvx/engine/store_entry.h"
#include "kvx/i18n/ui_text.h"

#include <QApplication>
#include <QCursor>

namespace kvx::ui {

using namespace kvx::i18n;

CCheckProgress::CCheckProgress(QWidget* owner, int delayMs) : m_owner(owner), m_delayMs(delayMs) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_elapsed.start();
}

CCheckProgress::~CCheckProgress() {
    delete m_dialog;
    QApplication::restoreOverrideCursor();
}

void CCheckProgress::Next(int number, int total, const kvx::engine::CStoreEntry& entry) {
    if (!m_dialog && m_elapsed.elapsed() >= m_delayMs) {
        m_dialog = new QProgressDialog(m_owner);
        m_dialog->setObjectName(QStringLiteral("checkProgress"));
        m_dialog->setWindowTitle(UiText(UiStringId::WizardCaption));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setCancelButton(nullptr);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, total);
        m_dialog->show();
    }
    if (m_dialog) {
        m_dialog->setLabelText(CheckProgressText(number, total, entry.storePath));
        m_dialog->setValue(number - 1);
        // The dialog is modal: what the user does meanwhile goes to it, not to the wizard.
        QApplication::processEvents();
    } else {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace kvx::ui
