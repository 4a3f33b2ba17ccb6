// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/user_interface.h"

#include <cstdio>

namespace kvx::batch {

/// The user interface without a window: each message box becomes its caption and text on
/// standard error, documents open with xdg-open, and no file is ever chosen.
class CConsoleUserInterface final : public engine::IUserInterface {
public:
    explicit CConsoleUserInterface(std::FILE* out = stderr) : m_out(out) {}
    void ShowMessageBox(engine::UiStringId captionId, engine::UiStringId textId,
                        Icon icon) override;
    /// The path and the reason are printed with each control character (a line break, an
    /// escape) as "?", so that neither can break the message or drive the terminal.
    void ShowFileError(engine::UiStringId captionId, engine::UiStringId textId, const QString& path,
                       const QString& reason) override;
    /// Without a window of its own, the page goes to the desktop's viewer (xdg-open).
    bool ShowHelpPage(const QString& path) override;
    std::optional<QString> ChooseStoreFile(const QString&) override { return std::nullopt; }

private:
    std::FILE* m_out;
};

/// The English text of a message-box string; empty for any other id.
QString EnglishMessageBoxString(engine::UiStringId id);

} // namespace kvx::batch
