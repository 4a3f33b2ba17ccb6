// SPDX-License-Identifier: Apache-2.0
// kvxprepw: the wizard that prepares the certificate store files for migration. Start-up writes
// the first log entries, finds the data directory and the language, then runs the wizard's
// window modally; the program ends when the window closes.
#include "kvx/engine/locale_selection.h"
#include "kvx/engine/program_guard.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/registry/registry.h"
#include "kvx/ui/desktop_accessibility.h"
#include "kvx/ui/run_wizard.h"
#include "kvx/ui/widget_user_interface.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Qt ends the process when its platform cannot start (a display that does not answer); say
// what is wrong in one sentence instead of aborting. Nothing of the wizard exists yet then.
void ReportPlatformFailure(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg)
        return;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        display = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "kvxprepw: the display %s cannot be opened; run the wizard in a desktop session, "
                 "or over ssh -X.\n",
                 display && *display ? display : "chosen");
    _exit(EXIT_FAILURE);
}

int RunWizard(int argc, char* argv[]) {
    if (!kvx::ui::HasDisplay(argc, argv, [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        })) {
        std::fputs(kvx::ui::kNoDisplayMessage, stderr);
        return EXIT_FAILURE;
    }
    const QtMessageHandler previousHandler = qInstallMessageHandler(ReportPlatformFailure);
    QApplication qtApp(argc, argv);
    qInstallMessageHandler(previousHandler);

    std::string registryProblem;
    const auto registry =
        kvx::registry::loadRegistryFile(kvx::registry::registryFilePath(), &registryProblem);
    if (!registryProblem.empty()) {
        std::fprintf(stderr,
                     "kvxprepw: the registry is not read (%s), so the wizard goes on as on a "
                     "computer without the product.\n",
                     registryProblem.c_str());
    }
    kvx::engine::CPosixLocaleSource localeSource;
    kvx::ui::CWidgetUserInterface userInterface;
    const kvx::ui::CDesktopAccessibility accessibility;

    // The context takes the user's code set now, before locale selection can make another
    // locale current.
    kvx::engine::WizardAppEnvironment environment;
    environment.context = kvx::engine::StoreEntryContext::ForCurrentProcess(registry.get());
    environment.localeSource = &localeSource;
    environment.userInterface = &userInterface;
    environment.accessibility = &accessibility;

    kvx::engine::CDAVOdeveRodizAriApp app(std::move(environment));
    app.InitInstance([&userInterface](kvx::engine::CDAVOdeveRodizAriApp& running) {
        kvx::ui::RunWizardSheet(running, userInterface);
    });
    if (app.AnotherWizardRunning()) {
        std::fprintf(stderr,
                     "kvxprepw: another kvxprepw is running on the data directory %s; this one "
                     "ends without changing anything.\n",
                     QFile::encodeName(app.GetDataDirectory()).constData());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char* argv[]) {
    return kvx::engine::RunGuarded("kvxprepw", [&] { return RunWizard(argc, argv); });
}
