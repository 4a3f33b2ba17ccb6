// SPDX-License-Identifier: Apache-2.0
#include "kvx/batch/console_user_interface.h"

#include "kvx/engine/wizard_log.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvx::batch {

using engine::UiStringId;

// Looks up the English text of a message-box string id; an id without English text gives an empty
// string. The view carries its own length, so the text needs no terminating null.
QString EnglishMessageBoxString(UiStringId id) {
    const std::optional<std::u16string_view> text = kvx::wizardres::englishMessageBoxText(id);
    return text ? QString::fromUtf16(text->data(), static_cast<qsizetype>(text->size()))
                : QString();
}

void CConsoleUserInterface::ShowMessageBox(UiStringId captionId, UiStringId textId, Icon icon) {
    // Any icon other than Error is printed as a warning.
    const char* kind = icon == Icon::Error ? "Error" : "Warning";
    // Prints "Kind: caption" on one line and the text on the next, both in the local 8-bit
    // encoding.
    std::fprintf(m_out, "%s: %s\n%s\n", kind,
                 EnglishMessageBoxString(captionId).toLocal8Bit().constData(),
                 EnglishMessageBoxString(textId).toLocal8Bit().constData());
    // Flushed at once so each message shows before the program goes on, even when the stream is
    // buffered.
    std::fflush(m_out);
}

void CConsoleUserInterface::ShowFileError(UiStringId captionId, UiStringId textId,
                                          const QString& path, const QString& reason) {
    // The path and the reason come from files and the system: no control character of theirs
    // reaches the terminal.
    const QString shownPath = engine::ReplaceControlCharacters(path, false);
    const QString shownReason = engine::ReplaceControlCharacters(reason, false);
    // The cleaned path and reason are passed as the text's two inserts.
    const QString text =
        engine::SubstituteInserts(EnglishMessageBoxString(textId), &shownPath, &shownReason);
    std::fprintf(m_out, "Error: %s\n%s\n",
                 EnglishMessageBoxString(captionId).toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    std::fflush(m_out);
}

bool CConsoleUserInterface::ShowHelpPage(const QString& path) {
    // True once xdg-open has been started; the call neither waits for it nor learns whether the
    // page opened.
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{path});
}

} // namespace kvx::batch
