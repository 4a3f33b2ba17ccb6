// SPDX-License-Identifier: Apache-2.0
// Photographs the wizard's pages as an administrator sees them: start-up runs as in kvxprepw on
// the installation that KVX_REGISTRY names, in the locale of the environment, and each page is
// shown in turn and saved as <output directory>/<page>.png from the display's own pixels.
#include "kvx/engine/locale_selection.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/registry/registry.h"
#include "kvx/ui/desktop_accessibility.h"
#include "kvx/ui/page_complete.h"
#include "kvx/ui/prop_page_ex.h"
#include "kvx/ui/translations.h"
#include "kvx/ui/widget_user_interface.h"
#include "kvx/ui/wizard_sheet.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

bool Photograph(QWidget& window, const QString& path) {
    window.raise();
    window.activateWindow();
    // Let the window manager-less server map and paint the window before it is read back.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "kvx_wizard_screenshots: cannot save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvx_wizard_screenshots OUTPUT_DIRECTORY\n");
        return EXIT_FAILURE;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);

    const auto registry = kvx::registry::loadRegistryFile(kvx::registry::registryFilePath());
    kvx::engine::CPosixLocaleSource localeSource;
    kvx::ui::CWidgetUserInterface userInterface;
    const kvx::ui::CDesktopAccessibility accessibility;
    kvx::engine::WizardAppEnvironment environment;
    environment.context = kvx::engine::StoreEntryContext::ForCurrentProcess(registry.get());
    environment.localeSource = &localeSource;
    environment.userInterface = &userInterface;
    environment.accessibility = &accessibility;
    kvx::engine::CDAVOdeveRodizAriApp app(std::move(environment));

    bool saved = true;
    app.InitInstance([&](kvx::engine::CDAVOdeveRodizAriApp& running) {
        const kvx::ui::CWizardTranslations translations(running.LocaleName());
        kvx::ui::CDAVOdeveRodizAriSheet sheet(running, kvx::wizardres::UiStringId::WizardCaption,
                                              nullptr, 0);
        sheet.CreatePages();
        sheet.show();
        const auto photographPage = [&](int index) {
            sheet.SetActivePage(index);
            const QString name =
                QStringLiteral("%1-%2.png").arg(index + 1).arg(sheet.GetPage(index)->objectName());
            saved = Photograph(sheet, QDir(output).filePath(name)) && saved;
        };
        for (int index = 0; index < sheet.GetPageCount(); ++index)
            photographPage(index);
        // The completion page follows the check page in a complete walk; until that page is
        // in the sheet it is photographed after the pages there are.
        auto* complete = new kvx::ui::CPageComplete(running);
        complete->SetTitleFont(sheet.TitleFont());
        sheet.AddPage(complete);
        photographPage(sheet.GetPageCount() - 1);
        sheet.RemovePage(complete);
        delete complete;
        sheet.DeletePages();
    });
    return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}
