// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/wizardres/ui_strings.h"

#include <QString>

#include <optional>

namespace kvx::engine {

using kvx::wizardres::UiStringId;

/// What the engine asks of the user interface: its message boxes and the showing of a help
/// page. The widgets implement it; tests replace it.
class IUserInterface {
public:
    enum class Icon { Error, Warning };
    virtual ~IUserInterface() = default;
    /// A modal OK message box with a caption and a text of the user-interface string table,
    /// owned by the sheet window when there is one, else without owner.
    virtual void ShowMessageBox(UiStringId captionId, UiStringId textId, Icon icon) = 0;
    /// A modal OK message box with the error icon about one file, owned like the one above: the
    /// text's "%1" is replaced by the file's path and "%2" by the reason.
    virtual void ShowFileError(UiStringId captionId, UiStringId textId, const QString& path,
                               const QString& reason) = 0;
    /// Shows an installed help page (a local HTML file); false when it cannot be shown.
    virtual bool ShowHelpPage(const QString& path) = 0;
    /// The open-file dialog for a store file: only existing files with the extension ".sto"
    /// can be chosen; `initialPath` is offered first (empty for none). The full path chosen, or
    /// nullopt when the user cancels.
    virtual std::optional<QString> ChooseStoreFile(const QString& initialPath) = 0;
};

} // namespace kvx::engine
