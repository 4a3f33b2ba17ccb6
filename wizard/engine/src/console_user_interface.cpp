// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/console_user_interface.h"

#include "kvx/engine/wizard_log.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvx::engine {

// Gives the English text for a message-box string id; any other id yields an empty string, which
// prints as an empty line. Texts 375 and 377 hold %1 and %2, which ShowFileError fills in.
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
    case 374:
        return QStringLiteral("Certificate store file not accepted");
    case 375:
        return QStringLiteral("The certificate store file '%1' cannot be recorded in the list of "
                              "store files: %2.\n\nPlease choose a store file whose path holds no "
                              "comma and no line break.");
    case 376:
        return QStringLiteral("List of store files not saved");
    case 377:
        return QStringLiteral("The list of certificate store files could not be saved to '%1': "
                              "%2.\n\nThe states shown have not been recorded for the migration.");
    default:
        return {};
    }
}

void CConsoleUserInterface::ShowMessageBox(unsigned captionId, unsigned textId, Icon icon) {
    // Every icon other than Error prints as a warning.
    const char* kind = icon == Icon::Error ? "Error" : "Warning";
    // The texts are converted with toLocal8Bit so they print in the local 8-bit encoding. The
    // flush makes the message appear at once, even when m_out is buffered.
    std::fprintf(m_out, "%s: %s\n%s\n", kind,
                 EnglishMessageBoxString(captionId).toLocal8Bit().constData(),
                 EnglishMessageBoxString(textId).toLocal8Bit().constData());
    std::fflush(m_out);
}

void CConsoleUserInterface::ShowFileError(unsigned captionId, unsigned textId, const QString& path,
                                          const QString& reason) {
    // Control characters in the path and the reason become '?' before they are inserted, so a line
    // break or escape sequence in a file name cannot split or rewrite the printed message. The
    // lambda takes its text by value and edits that copy.
    const auto printable = [](QString text) {
        for (QChar& c : text) {
            if (c.category() == QChar::Other_Control)
                c = u'?';
        }
        return text;
    };
    const QString shownPath = printable(path);
    const QString shownReason = printable(reason);
    // SubstituteInserts works in one pass, so a "%2" inside the shown path stays as it is and is
    // not replaced by the reason.
    const QString text =
        SubstituteInserts(EnglishMessageBoxString(textId), &shownPath, &shownReason);
    std::fprintf(m_out, "Error: %s\n%s\n",
                 EnglishMessageBoxString(captionId).toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    std::fflush(m_out);
}

bool CConsoleUserInterface::OpenDocument(const QString& path) {
    // The result only tells whether xdg-open could be started, not whether the document opened;
    // the child process is not waited for.
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{path});
}

} // namespace kvx::engine
