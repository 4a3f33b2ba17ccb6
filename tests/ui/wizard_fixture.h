// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/wizard_app.h"
#include "kvx/registry/registry.h"
#include "kvx/testsupport/engine/files.h"
#include "kvx/testsupport/engine/locale_sources.h"
#include "kvx/testsupport/engine/user_interfaces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace kvx::uitest {

using kvx::testsupport::FixedLocaleSource;

/// Accessibility settings the test switches.
class SwitchedAccessibility final : public kvx::engine::IAccessibilitySettings {
public:
    bool highContrast = false;
    bool screenReader = false;
    bool IsHighContrast() const override { return highContrast; }
    bool IsScreenReader() const override { return screenReader; }
};

/// A started application object over a temporary installation: the program in <tmp>/bin, the
/// data directory <tmp>/work with its log and list file, optionally queue managers.
class WizardFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* sub : {"bin", "tmp", "work"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QLatin1String(sub)));
    }

    /// Runs start-up with `userLocale`, then `body` in place of the wizard's window, with
    /// `queueManagers` queue managers QM1, QM2, ... installed (`names`, where given, names them).
    void RunApp(const std::function<void(kvx::engine::CDAVOdeveRodizAriApp&)>& body,
                std::uint32_t userLocale = 0x0409, int queueManagers = 0,
                const std::vector<std::string>& names = {}) {
        std::string text = "Windows Registry Editor Version 5.00\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\n"
                           "\"WorkPath\"=\"" +
                           Path("work").toStdString() + "\"\n";
        for (int i = 1; i <= queueManagers; ++i) {
            text += "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion\\"
                    "Configuration\\QueueManager\\QM" +
                    std::to_string(i) + "]\n\"Name\"=\"" +
                    (static_cast<std::size_t>(i) <= names.size()
                         ? names[static_cast<std::size_t>(i) - 1]
                         : "QM" + std::to_string(i)) +
                    "\"\n\"Prefix\"=\"" + Path("inst").toStdString() + "\"\n\"Directory\"=\"QM" +
                    std::to_string(i) + "\"\n";
        }
        const auto registry = kvx::registry::parseRegistry(text);
        FixedLocaleSource locale(userLocale);
        kvx::engine::WizardAppEnvironment environment;
        environment.context.registry = registry.get();
        environment.context.executablePath = Path("bin/kvxprepw");
        environment.context.checkerCodeSet = QByteArrayLiteral("UTF-8");
        environment.localeSource = &locale;
        environment.userInterface = userInterface ? userInterface : &ui;
        environment.accessibility = &accessibility;
        environment.logOptions.tempDirectory = Path("tmp");
        kvx::engine::CDAVOdeveRodizAriApp app(std::move(environment));
        app.InitInstance(body);
    }

    QString Path(const char* relative) const { return m_dir.filePath(QLatin1String(relative)); }

    /// The log's message texts so far (time stamps and run starts left out).
    QStringList LogTexts() const {
        QStringList texts =
            kvx::testsupport::LogTexts(kvx::testsupport::ReadFileBytes(Path("work/kvxprepw.txt")));
        texts.removeAll(QString());
        return texts;
    }

    kvx::testsupport::RecordingUserInterface ui;
    /// The user interface start-up gets in place of `ui`, when set.
    kvx::engine::IUserInterface* userInterface = nullptr;
    SwitchedAccessibility accessibility;

private:
    QTemporaryDir m_dir;
};

/// Calls `inspect` with the next modal dialog of type T once it is up, then closes it unless
/// `inspect` did.
template <typename T> void WhenDialogShows(std::function<void(T*)> inspect) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect = std::move(inspect)] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        inspect(dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    poll->start();
}

/// The sheet's buttons, found by their object names as a screen reader or a test finds them.
inline QPushButton* SheetButton(const QObject& sheet, const char* objectName) {
    auto* button = sheet.findChild<QPushButton*>(QLatin1String(objectName));
    EXPECT_NE(button, nullptr) << objectName;
    return button;
}
inline QPushButton* BackButton(const QObject& sheet) {
    return SheetButton(sheet, "backButton");
}
inline QPushButton* NextButton(const QObject& sheet) {
    return SheetButton(sheet, "nextButton");
}
inline QPushButton* FinishButton(const QObject& sheet) {
    return SheetButton(sheet, "finishButton");
}
inline QPushButton* CancelButton(const QObject& sheet) {
    return SheetButton(sheet, "cancelButton");
}

inline void WhenMessageBoxShows(std::function<void(QMessageBox*)> inspect) {
    WhenDialogShows<QMessageBox>(std::move(inspect));
}

} // namespace kvx::uitest
