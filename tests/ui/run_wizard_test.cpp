// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/run_wizard.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(HasDisplay, AnXOrWaylandDisplayOrAChosenPlatform) {
    const struct {
        std::map<std::string, std::string> environment;
        std::vector<const char*> arguments;
        bool expected;
    } cases[] = {
        {{}, {}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, false},
        {{{"DISPLAY", ":0"}}, {}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {{}, {"-platform", "offscreen"}, true},
        {{}, {"--platform", "vnc"}, true},
        {{}, {"-platformtheme"}, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"kvxprepw"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const auto getEnv = [&c](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(kvx::ui::HasDisplay(static_cast<int>(argv.size()), argv.data(), getEnv),
                  c.expected)
            << argv.size() << " arguments, " << c.environment.size() << " variables";
    }
}

// A termination request must end the sheet even while other dialogs run their own loops above
// it: here the file dialog of Locate Store with a message box over it.
TEST(CloseForTermination, ClosesEveryDialogAboveTheSheetThenTheSheet) {
    QDialog sheet;
    int fileDialogResult = -1;
    int boxResult = -1;
    QTimer::singleShot(0, &sheet, [&] {
        QFileDialog files(&sheet);
        files.setOption(QFileDialog::DontUseNativeDialog);
        // Should the request leave the file dialog open, the test ends it with another result
        // rather than hanging.
        QTimer::singleShot(5000, &files, [&files] { static_cast<QDialog&>(files).done(42); });
        QTimer::singleShot(0, &files, [&] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("kvxprepw"), QStringLiteral("?"),
                            QMessageBox::Ok | QMessageBox::Cancel, &files);
            QTimer::singleShot(0, &box, [&sheet] { kvx::ui::CloseForTermination(&sheet); });
            boxResult = box.exec();
        });
        fileDialogResult = files.exec();
    });
    EXPECT_EQ(sheet.exec(), QDialog::Rejected);
    EXPECT_EQ(boxResult, QMessageBox::Cancel);
    EXPECT_EQ(fileDialogResult, QDialog::Rejected);
}

} // namespace
