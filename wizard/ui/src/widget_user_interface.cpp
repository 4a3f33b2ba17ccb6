// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/widget_user_interface.h"

#include "kvx/engine/wizard_log.h"
#include "kvx/ui/ui_text.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace kvx::ui {

void CWidgetUserInterface::ShowMessageBox(kvx::engine::UiStringId captionId,
                                          kvx::engine::UiStringId textId, Icon icon) {
    Show(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Warning, UiText(captionId),
         UiText(textId));
}

void CWidgetUserInterface::ShowFileError(kvx::engine::UiStringId captionId,
                                         kvx::engine::UiStringId textId, const QString& path,
                                         const QString& reason) {
    Show(QMessageBox::Critical, UiText(captionId),
         kvx::engine::SubstituteInserts(UiText(textId), &path, &reason));
}

bool CWidgetUserInterface::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> CWidgetUserInterface::ChooseStoreFile(const QString& initialPath) {
    QFileDialog dialog(m_owner);
    dialog.setObjectName(QStringLiteral("storeFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("%1 (*.sto)").arg(UiText(UiStringId::StoreFileFilter)));
    if (!initialPath.isEmpty()) {
        const QFileInfo initial(initialPath);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void CWidgetUserInterface::Show(QMessageBox::Icon icon, const QString& caption,
                                const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, m_owner);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace kvx::ui
