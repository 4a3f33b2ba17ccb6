// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/console_user_interface.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvx::engine {

QString EnglishMessageBoxString(unsigned id) {
    switch (id) {
    case 370:
        return QStringLiteral("Duplicate Certificate store file selected");
    case 371:
        return QStringLiteral("Certificate store file already selected\n\nCertificate store "
                              "files cannot be migrated for use with more than one queue manager "
                              "or client");
    case 372:
        return QStringLiteral("Help Topic not found");
    case 373:
        return QStringLiteral("The requested help topic could not be located.\nFor further "
                              "assistance, please refer to the Corvane Tessel manuals.");
    default:
        return {};
    }
}

void CConsoleUserInterface::ShowMessageBox(unsigned captionId, unsigned textId, Icon icon) {
    const char* kind = icon == Icon::Error ? "Error" : "Warning";
    std::fprintf(m_out, "%s: %s\n%s\n", kind,
                 EnglishMessageBoxString(captionId).toLocal8Bit().constData(),
                 EnglishMessageBoxString(textId).toLocal8Bit().constData());
    std::fflush(m_out);
}

bool CConsoleUserInterface::OpenDocument(const QString& path) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{path});
}

} // namespace kvx::engine
