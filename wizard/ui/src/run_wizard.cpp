// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/run_wizard.h"

#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/translations.h"
#include "kvx/ui/termination_signals.h"
#include "kvx/ui/widget_user_interface.h"
#include "kvx/ui/wizard_sheet.h"

#include <QApplication>
#include <QMessageBox>

#include <cstring>

namespace kvx::ui {

using namespace kvx::i18n;

// True when any of the three variables is set and nonempty, or an argument after the program name
// is -platform or --platform. getEnv is passed in, so callers choose how variables are read.
bool HasDisplay(int argc, const char* const* argv,
                const std::function<std::optional<std::string>(const char*)>& getEnv) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const std::optional<std::string> value = getEnv(variable);
        if (value && !value->empty())
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// Closes modal dialogs above the sheet from the top down: message boxes end with Cancel, other
// dialogs with Rejected. The sheet is then rejected, which runs its active page's OnCancel. With a
// null sheet, the open dialogs are still closed.
void CloseForTermination(QDialog* sheet) {
    // Each dialog runs its own event loop above the sheet's; the sheet's ends only once they did.
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        if (dialog == sheet)
            break;
        const bool box = qobject_cast<QMessageBox*>(dialog) != nullptr;
        dialog->done(box ? int{QMessageBox::Cancel} : int{QDialog::Rejected});
    }
    if (sheet)
        sheet->reject();
}

// The translations stay alive for the whole run. The termination handler is installed before the
// sheet exists, so a signal during setup is only recorded and DoModal is then skipped. running
// points at the sheet only while its pages exist, and is cleared before they are deleted.
void RunWizardSheet(kvx::engine::CDAVOdeveRodizAriApp& app, CWidgetUserInterface& userInterface) {
    const CWizardTranslations translations(app.LocaleName());
    userInterface.SetOwner(nullptr);
    CDAVOdeveRodizAriSheet* running = nullptr;
    const CTerminationSignals termination([&running] { CloseForTermination(running); });
    CDAVOdeveRodizAriSheet sheet(app, kvx::wizardres::UiStringId::WizardCaption, nullptr, 0);
    sheet.CreatePages();
    userInterface.SetOwner(&sheet);
    running = &sheet;
    if (!termination.Requested())
        sheet.DoModal();
    running = nullptr;
    userInterface.SetOwner(nullptr);
    sheet.DeletePages();
}

} // namespace kvx::ui
