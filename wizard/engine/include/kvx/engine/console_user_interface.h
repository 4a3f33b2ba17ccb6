// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/user_interface.h"

#include <cstdio>

namespace kvx::engine {

/// Console stand-in for the user interface until the wizard's windows exist: each message box
/// becomes its caption and text on standard error, and documents open with xdg-open.
class CConsoleUserInterface final : public IUserInterface {
public:
    explicit CConsoleUserInterface(std::FILE* out = stderr) : m_out(out) {}
    void ShowMessageBox(unsigned captionId, unsigned textId, Icon icon) override;
    /// The path and the reason are printed with each control character (a line break, an
    /// escape) as "?", so that neither can break the message or drive the terminal.
    void ShowFileError(unsigned captionId, unsigned textId, const QString& path,
                       const QString& reason) override;
    bool OpenDocument(const QString& path) override;

private:
    std::FILE* m_out;
};

/// The English text of the user-interface strings the engine's message boxes use (370..377);
/// empty for any other id.
QString EnglishMessageBoxString(unsigned id);

} // namespace kvx::engine
