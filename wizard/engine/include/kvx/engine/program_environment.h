// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/locale_selection.h"
#include "kvx/engine/wizard_app.h"

#include <memory>

namespace kvx::registry {
class Registry;
}

namespace kvx::engine {

/// What kvxprepw starts with, with a window or without: the machine's registry (a problem
/// reading it is said on standard error, and the program goes on as on a computer without the
/// product) and the locale of the user.
class CProgramEnvironment {
public:
    CProgramEnvironment();
    ~CProgramEnvironment();
    CProgramEnvironment(const CProgramEnvironment&) = delete;
    CProgramEnvironment& operator=(const CProgramEnvironment&) = delete;

    /// The application object's environment with this user interface and these settings. The
    /// context takes the user's code set now, before locale selection can make another locale
    /// current.
    WizardAppEnvironment For(IUserInterface& userInterface,
                             const IAccessibilitySettings* accessibility);

private:
    std::unique_ptr<kvx::registry::Registry> m_registry;
    CPosixLocaleSource m_localeSource;
};

/// Says on standard error that another kvxprepw holds the data directory.
void SayAnotherWizardRunning(const QString& dataDirectory);

} // namespace kvx::engine
