// SPDX-License-Identifier: Apache-2.0
// kvxprepw: prepares the certificate store files for migration. Without arguments it is the
// wizard: start-up writes the first log entries, finds the data directory and the language, then
// runs the wizard's window modally, and the program ends when it closes. With --check it takes
// the same walk without a window (kvxprepw --help).
#include "kvx/batch/check_mode.h"
#include "kvx/batch/check_options.h"
#include "kvx/batch/console_user_interface.h"
#include "kvx/engine/program_environment.h"
#include "kvx/engine/program_guard.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/translations.h"
#include "kvx/ui/desktop_accessibility.h"
#include "kvx/ui/run_wizard.h"
#include "kvx/ui/widget_user_interface.h"

#include <QApplication>
#include <QCoreApplication>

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

    kvx::engine::CProgramEnvironment environment;
    kvx::ui::CWidgetUserInterface userInterface;
    const kvx::ui::CDesktopAccessibility accessibility;
    kvx::engine::CDAVOdeveRodizAriApp app(environment.For(userInterface, &accessibility));
    app.InitInstance([&userInterface](kvx::engine::CDAVOdeveRodizAriApp& running) {
        kvx::ui::RunWizardSheet(running, userInterface);
    });
    if (app.AnotherWizardRunning()) {
        kvx::engine::SayAnotherWizardRunning(app.GetDataDirectory());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int RunCommandLine(int argc, char* argv[]) {
    const QCoreApplication qtApp(argc, argv);
    kvx::batch::CheckOptions options;
    QString error;
    if (!kvx::batch::ParseCheckOptions(QCoreApplication::arguments(), options, error)) {
        std::fprintf(stderr, "kvxprepw: %s\nTry 'kvxprepw --help'.\n", qPrintable(error));
        return kvx::batch::kUsageOrRefused;
    }
    if (options.help) {
        std::fputs(kvx::batch::UsageText().toUtf8().constData(), stdout);
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::printf("kvxprepw %s\n", KVX_VERSION);
        return EXIT_SUCCESS;
    }

    kvx::engine::CProgramEnvironment environment;
    kvx::batch::CConsoleUserInterface userInterface;
    kvx::engine::WizardAppEnvironment appEnvironment = environment.For(userInterface, nullptr);
    appEnvironment.dryRun = options.dryRun;
    kvx::engine::CDAVOdeveRodizAriApp app(std::move(appEnvironment));
    int status = kvx::batch::kUsageOrRefused;
    app.InitInstance([&](kvx::engine::CDAVOdeveRodizAriApp& running) {
        const kvx::i18n::CWizardTranslations translations(running.LocaleName());
        kvx::batch::CheckOutput output;
        output.progress = ::isatty(STDERR_FILENO) != 0;
        status = kvx::batch::RunCheckMode(options, running, output);
    });
    if (app.AnotherWizardRunning()) {
        kvx::engine::SayAnotherWizardRunning(app.GetDataDirectory());
        return kvx::batch::kListFileNotWritten;
    }
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    return kvx::engine::RunGuarded("kvxprepw", [&] {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.push_back(QString::fromLocal8Bit(argv[i]));
        return kvx::batch::WantsCommandLineMode(arguments) ? RunCommandLine(argc, argv)
                                                           : RunWizard(argc, argv);
    });
}
