// SPDX-License-Identifier: Apache-2.0
// kvxprepw: prepares the certificate store files for migration. Until the wizard's windows
// exist it runs start-up, finds the queue managers and reads the list file, logging each step.
#include "kvx/engine/console_user_interface.h"
#include "kvx/engine/locale_selection.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/engine/wizard_sheet_data.h"
#include "kvx/registry/registry.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    const QCoreApplication qtApp(argc, argv);

    const auto registry = kvx::registry::loadRegistryFile(kvx::registry::registryFilePath());
    kvx::engine::CPosixLocaleSource localeSource;
    kvx::engine::CConsoleUserInterface userInterface;

    kvx::engine::WizardAppEnvironment environment;
    environment.context = kvx::engine::StoreEntryContext::ForCurrentProcess(registry.get());
    environment.localeSource = &localeSource;
    environment.userInterface = &userInterface;

    kvx::engine::CDAVOdeveRodizAriApp app(std::move(environment));
    app.InitInstance([](kvx::engine::CDAVOdeveRodizAriApp& running) {
        kvx::engine::CWizardSheetData sheet(running);
        sheet.InitStoreList();
    });
    return 0;
}
