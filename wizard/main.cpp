// SPDX-License-Identifier: Apache-2.0
// kvxprepw: prepares the certificate store files for migration. Until the wizard's windows
// exist it runs start-up, finds the queue managers and reads the list file, logging each step.
#include "kvx/engine/console_user_interface.h"
#include "kvx/engine/locale_selection.h"
#include "kvx/engine/program_guard.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/engine/wizard_sheet_data.h"
#include "kvx/registry/registry.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int RunWizard(int argc, char* argv[]) {
    const QCoreApplication qtApp(argc, argv);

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
    kvx::engine::CConsoleUserInterface userInterface;

    // The context takes the user's code set now, before locale selection can make another
    // locale current.
    kvx::engine::WizardAppEnvironment environment;
    environment.context = kvx::engine::StoreEntryContext::ForCurrentProcess(registry.get());
    environment.localeSource = &localeSource;
    environment.userInterface = &userInterface;

    kvx::engine::CDAVOdeveRodizAriApp app(std::move(environment));
    app.InitInstance([](kvx::engine::CDAVOdeveRodizAriApp& running) {
        kvx::engine::CWizardSheetData sheet(running);
        sheet.InitStoreList();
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
