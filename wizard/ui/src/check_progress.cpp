// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/check_progress.h"

#include "kvx/engine/store_entry.h"
#include "kvx/i18n/ui_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kvx::ui {

using namespace kvx::i18n;

// The title bar has no close button, and application modality keeps input from every other window
// while the dialog is shown.
CCheckProgressDialog::CCheckProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_label(new QLabel(this)), m_bar(new QProgressBar(this)) {
    setObjectName(QStringLiteral("checkProgress"));
    setWindowTitle(UiText(UiStringId::WizardCaption));
    setWindowModality(Qt::ApplicationModal);
    // A store path is shown as it is, never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setObjectName(QStringLiteral("progressText"));
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
}

// The bar counts the stores done before this one: store 3 of 5 sets range 0 to 5 and value 2.
void CCheckProgressDialog::SetProgress(int number, int total, const QString& storePath) {
    m_label->setText(CheckProgressText(number, total, storePath));
    m_bar->setRange(0, total);
    m_bar->setValue(number - 1);
}

QString CCheckProgressDialog::LabelText() const {
    return m_label->text();
}

int CCheckProgressDialog::Value() const {
    return m_bar->value();
}

int CCheckProgressDialog::Maximum() const {
    return m_bar->maximum();
}

// The dialog cannot be closed by the user; it goes away only when CCheckProgress deletes it.
void CCheckProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

// Disables every enabled button of the other visible top-level windows and remembers each, so the
// destructor re-enables only those it disabled. Buttons that were already disabled stay that way.
CCheckProgress::CButtonsBeside::CButtonsBeside(const QWidget* owner) {
    // The windows' texts stay readable; only what looks pressable says it is not.
    const QWidget* ownWindow = owner ? owner->window() : nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == ownWindow || !window->isVisible())
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isEnabled()) {
                button->setEnabled(false);
                m_buttons.emplace_back(button);
            }
        }
    }
}

CCheckProgress::CButtonsBeside::~CButtonsBeside() {
    // A button deleted in the meantime reads as null through its QPointer and is skipped.
    for (const QPointer<QAbstractButton>& button : m_buttons) {
        if (button)
            button->setEnabled(true);
    }
}

// The wait cursor lasts for the whole pass; the dialog appears only if the single-shot delay runs
// out first.
CCheckProgress::CCheckProgress(QWidget* owner, int delayMs)
    : m_buttonsBeside(owner), m_owner(owner) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    QObject::connect(&m_delay, &QTimer::timeout, &m_delay, [this] { ShowDialog(); });
    m_delay.start();
}

CCheckProgress::~CCheckProgress() {
    m_delay.stop();
    delete m_dialog;
    // Pairs with the setOverrideCursor in the constructor; unpaired calls would leave the wait
    // cursor stacked.
    QApplication::restoreOverrideCursor();
}

void CCheckProgress::Next(int number, int total, const kvx::engine::CStoreEntry& entry) {
    m_number = number;
    m_total = total;
    m_storePath = entry.storePath;
    if (m_dialog)
        m_dialog->SetProgress(number, total, m_storePath);
    // Lets the delay timer fire and windows repaint during the pass, while clicks and keys are
    // held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CCheckProgress::ShowDialog() {
    // Shown once at most, and only after a store has been reported, so it always has a path to
    // show.
    if (m_dialog || m_number == 0)
        return;
    m_dialog = new CCheckProgressDialog(m_owner);
    m_dialog->SetProgress(m_number, m_total, m_storePath);
    m_dialog->show();
}

} // namespace kvx::ui
