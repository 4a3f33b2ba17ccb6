// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kvx::engine {
class CDAVOdeveRodizAriApp;
}

class QDialog;

namespace kvx::ui {

class CWidgetUserInterface;

/// True when Qt has somewhere to open a window: an X or Wayland display, or a platform chosen
/// with -platform or QT_QPA_PLATFORM. `getEnv` reads an environment variable.
bool HasDisplay(int argc, const char* const* argv,
                const std::function<std::optional<std::string>(const char*)>& getEnv);

/// What the program says on standard error when there is no display.
inline constexpr char kNoDisplayMessage[] =
    "kvxprepw: there is no display to open the wizard on; run it in a desktop session, or over "
    "ssh -X.\n";

/// What a termination request does: every dialog open over the sheet (a message box, a file
/// dialog, File Details) is closed as if cancelled, then the sheet (when there is one yet).
void CloseForTermination(QDialog* sheet);

/// Runs the wizard for a started application: installs the chosen locale's translations, builds
/// the sheet over the store list (message boxes without owner until then), creates the pages,
/// runs the sheet modally with its message boxes owned by it, and deletes the pages.
void RunWizardSheet(kvx::engine::CDAVOdeveRodizAriApp& app, CWidgetUserInterface& userInterface);

} // namespace kvx::ui
