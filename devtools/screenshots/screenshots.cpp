// SPDX-License-Identifier: Apache-2.0
// Photographs the wizard's pages as an administrator sees them: start-up runs as in kvxprepw on
// the installation that KVX_REGISTRY names, in the locale of the environment, and each page is
// shown in turn and saved as <output directory>/<n>-<page>.png from the display's own pixels:
// every page of the sheet with each queue manager's proposed store located and the last row of a
// list selected, the File Details of the check page's last store, and last the help window with
// the check page's topic.
#include "kvx/engine/program_environment.h"
#include "kvx/engine/program_guard.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/translations.h"
#include "kvx/ui/desktop_accessibility.h"
#include "kvx/ui/file_details_dlg.h"
#include "kvx/ui/help_window.h"
#include "kvx/ui/prop_page_ex.h"
#include "kvx/ui/report_list.h"
#include "kvx/ui/widget_user_interface.h"
#include "kvx/ui/wizard_sheet.h"
#include "kvx/wizardres/neutral_strings.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>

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

namespace {

int TakeScreenshots(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvx_wizard_screenshots OUTPUT_DIRECTORY\n");
        return EXIT_FAILURE;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);

    kvx::engine::CProgramEnvironment environment;
    kvx::ui::CWidgetUserInterface userInterface;
    const kvx::ui::CDesktopAccessibility accessibility;
    kvx::engine::CDAVOdeveRodizAriApp app(environment.For(userInterface, &accessibility));

    bool saved = true;
    app.InitInstance([&](kvx::engine::CDAVOdeveRodizAriApp& running) {
        const kvx::i18n::CWizardTranslations translations(running.LocaleName());
        kvx::ui::CDAVOdeveRodizAriSheet sheet(running, kvx::wizardres::UiStringId::WizardCaption,
                                              nullptr, 0);
        sheet.CreatePages();
        userInterface.SetOwner(&sheet);
        sheet.show();
        int shot = 0;
        const auto photograph = [&](QWidget& window, const QString& name) {
            const QString file = QStringLiteral("%1-%2.png").arg(++shot).arg(name);
            saved = Photograph(window, QDir(output).filePath(file)) && saved;
        };
        for (int index = 0; index < sheet.GetPageCount(); ++index) {
            kvx::ui::CPropPageEx* page = sheet.GetPage(index);
            if (page->objectName() == QLatin1String("CPageQmgrSelect")) {
                // As the administrator would: each queue manager's proposed store located.
                for (const auto& entry : sheet.GetStoreList().GetStoreList()) {
                    if (entry->qmgrName != kvx::engine::kPlaceholder)
                        entry->storePath = entry->defaultStorePath;
                }
            }
            sheet.SetActivePage(index);
            if (auto* list = page->findChild<QTreeWidget*>(); list && list->topLevelItemCount())
                list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
            photograph(sheet, page->objectName());
            if (page->objectName() == QLatin1String("CPageCheck")) {
                auto* list = page->findChild<QTreeWidget*>();
                const auto* entry = list ? kvx::ui::EntryOf(list->currentItem()) : nullptr;
                kvx::ui::CFileDetailsDlg details(&sheet);
                details.SetFileName(entry ? entry->storePath : QString());
                details.SetDetails(entry ? entry->GetStdOutText() : QString());
                details.show();
                photograph(details, details.objectName());
            }
        }
        running.ShowHelpTopic(kvx::wizardres::HelpTopicId::CheckPage);
        if (kvx::ui::CHelpWindow* help = userInterface.HelpWindow())
            photograph(*help, help->objectName());
        else
            saved = false;
        userInterface.SetOwner(nullptr);
        sheet.DeletePages();
    });
    return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char* argv[]) {
    return kvx::engine::RunGuarded("kvx_wizard_screenshots",
                                   [&] { return TakeScreenshots(argc, argv); });
}
