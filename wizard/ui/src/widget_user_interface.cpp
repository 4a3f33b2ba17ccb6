// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/widget_user_interface.h"

#include "kvx/engine/store_entry.h"
#include "kvx/engine/wizard_log.h"
#include "kvx/i18n/ui_text.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kvx::ui {

using namespace kvx::i18n;

void CWidgetUserInterface::ShowMessageBox(kvx::engine::UiStringId captionId,
                                          kvx::engine::UiStringId textId, Icon icon) {
    // The Error icon gives a critical box; any other icon gives a warning.
    Show(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Warning, UiText(captionId),
         UiText(textId));
}

// Each part is compared with the engine's text for every id from ReasonEmpty to ReasonNotRestored,
// both ends included; the first match is replaced by its translated text, and unmatched parts pass
// through unchanged. "A; B", where A is the engine's text for ReasonEmpty, becomes
// UiText(ReasonEmpty) + "; B".
QString TranslatedReason(const QString& reason) {
    // A reason is one or more parts joined by "; ": the wizard's own phrases, which are shown
    // in the wizard's language, and the system's error texts, which come as the system words them.
    QStringList parts = reason.split(QStringLiteral("; "));
    for (QString& part : parts) {
        for (unsigned id = static_cast<unsigned>(UiStringId::ReasonEmpty);
             id <= static_cast<unsigned>(UiStringId::ReasonNotRestored); ++id) {
            if (part == kvx::engine::ReasonText(static_cast<UiStringId>(id))) {
                part = UiText(static_cast<UiStringId>(id));
                break;
            }
        }
    }
    return parts.join(QStringLiteral("; "));
}

void CWidgetUserInterface::ShowFileError(kvx::engine::UiStringId captionId,
                                         kvx::engine::UiStringId textId, const QString& path,
                                         const QString& reason) {
    // The path and the translated reason fill the text's inserts.
    const QString shownReason = TranslatedReason(reason);
    Show(QMessageBox::Critical, UiText(captionId),
         kvx::engine::SubstituteInserts(UiText(textId), &path, &shownReason));
}

CWidgetUserInterface::~CWidgetUserInterface() {
    // A window made before there was an owner has nobody else to delete it.
    if (m_help && !m_help->parent())
        delete m_help;
}

// The help window is reused while its parent is the current owner. Otherwise the old one is hidden
// and deleted only if it has no parent, since a parent deletes its own children. A new window is
// made with the current owner, which may be null.
bool CWidgetUserInterface::ShowHelpPage(const QString& path) {
    if (m_help && m_help->parentWidget() != m_owner) {
        m_help->hide();
        if (!m_help->parent())
            delete m_help;
        m_help = nullptr;
    }
    if (!m_help)
        m_help = new CHelpWindow(m_owner);
    return m_help->ShowPage(path);
}

std::optional<QString> CWidgetUserInterface::ChooseStoreFile(const QString& initialPath) {
    QFileDialog dialog(m_owner);
    dialog.setObjectName(QStringLiteral("storeFileDialog"));
    // Qt's own file dialog is used, not the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file can be chosen, filtered to the *.sto pattern under a translated label.
    dialog.setNameFilter(QStringLiteral("%1 (*.sto)").arg(UiText(UiStringId::StoreFileFilter)));
    // A given path preselects its directory and file name.
    if (!initialPath.isEmpty()) {
        const QFileInfo initial(initialPath);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    // Cancelling, or accepting with nothing selected, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void CWidgetUserInterface::Show(QMessageBox::Icon icon, const QString& caption,
                                const QString& text) {
    // A modal box with only OK, centred on the owner when there is one.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, m_owner);
    box.setObjectName(QStringLiteral("messageBox"));
    // Text such as a system error reason is shown literally, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace kvx::ui
