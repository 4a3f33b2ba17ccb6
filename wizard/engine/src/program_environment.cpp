// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/program_environment.h"

#include "kvx/registry/registry.h"

#include <QFile>

#include <cstdio>
#include <string>

namespace kvx::engine {

// A problem reading the registry is printed once to stderr, and construction goes on with whatever
// loadRegistryFile returned.
CProgramEnvironment::CProgramEnvironment() {
    std::string problem;
    m_registry = kvx::registry::loadRegistryFile(kvx::registry::registryFilePath(), &problem);
    if (!problem.empty()) {
        std::fprintf(stderr,
                     "kvxprepw: the registry is not read (%s), so the wizard goes on as on a "
                     "computer without the product.\n",
                     problem.c_str());
    }
}

CProgramEnvironment::~CProgramEnvironment() = default;

// The context and the locale source come from members of this object, so the returned pointers
// stay valid only while it lives. The user interface and accessibility pointers are stored as
// given.
WizardAppEnvironment CProgramEnvironment::For(IUserInterface& userInterface,
                                              const IAccessibilitySettings* accessibility) {
    WizardAppEnvironment environment;
    environment.context = StoreEntryContext::ForCurrentProcess(m_registry.get());
    environment.localeSource = &m_localeSource;
    environment.userInterface = &userInterface;
    environment.accessibility = accessibility;
    return environment;
}

void SayAnotherWizardRunning(const QString& dataDirectory) {
    // QFile::encodeName converts the path to the local 8-bit file-name encoding, so it prints the
    // way the file system names it.
    std::fprintf(stderr,
                 "kvxprepw: another kvxprepw is running on the data directory %s; this one ends "
                 "without changing anything.\n",
                 QFile::encodeName(dataDirectory).constData());
}

} // namespace kvx::engine
