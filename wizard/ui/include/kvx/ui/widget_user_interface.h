// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/user_interface.h"
#include "kvx/ui/help_window.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace kvx::ui {

/// A reason the engine gave for a file, in the wizard's language where it is one of the wizard's
/// own phrases (parts joined by "; " each on their own).
QString TranslatedReason(const QString& reason);

/// The engine's user interface on the desktop: Qt message boxes and the file dialog, owned by the
/// sheet window once it runs and without owner before, and help pages in the wizard's own help
/// window.
class CWidgetUserInterface final : public kvx::engine::IUserInterface {
public:
    CWidgetUserInterface() = default;
    ~CWidgetUserInterface() override;
    CWidgetUserInterface(const CWidgetUserInterface&) = delete;
    CWidgetUserInterface& operator=(const CWidgetUserInterface&) = delete;

    /// The window that owns the message boxes from now on; null for none.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    void ShowMessageBox(kvx::engine::UiStringId captionId, kvx::engine::UiStringId textId,
                        Icon icon) override;
    void ShowFileError(kvx::engine::UiStringId captionId, kvx::engine::UiStringId textId,
                       const QString& path, const QString& reason) override;
    /// One help window for every topic, owned by the owner window (so it closes with the sheet);
    /// false when the page cannot be read.
    bool ShowHelpPage(const QString& path) override;
    /// The help window once a page was shown and while its owner lives; else null.
    CHelpWindow* HelpWindow() const { return m_help; }
    /// Qt's own file dialog (in the wizard's language), one filter: "<366> (*.sto)".
    std::optional<QString> ChooseStoreFile(const QString& initialPath) override;

private:
    void Show(QMessageBox::Icon icon, const QString& caption, const QString& text);

    QPointer<QWidget> m_owner;
    QPointer<CHelpWindow> m_help;
};

} // namespace kvx::ui
