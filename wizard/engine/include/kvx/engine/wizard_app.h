// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/accessibility_settings.h"
#include "kvx/engine/locale_selection.h"
#include "kvx/engine/log_writer.h"
#include "kvx/engine/run_lock.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/user_interface.h"
#include "kvx/engine/wizard_log.h"

#include <QString>

#include <ctime>
#include <functional>

namespace kvx::registry {
class Registry;
}

namespace kvx::engine {

/// Name of the diagnostics log in the data directory.
inline constexpr char16_t kLogFileName[] = u"kvxprepw.txt";

/// What the application object works with. Everything it reaches is handed in here, so tests can
/// run start-up in a temporary directory.
struct WizardAppEnvironment {
    /// The machine's registry and the wizard's executable path (empty when unknown).
    StoreEntryContext context;
    ILocaleSource* localeSource = nullptr;
    IUserInterface* userInterface = nullptr;
    /// The desktop's accessibility settings; null reads as neither setting on.
    const IAccessibilitySettings* accessibility = nullptr;
    /// The current time for the run's date entry; default std::time.
    std::function<std::time_t()> clock;
    /// Options of the diagnostics log.
    WizardLogOptions logOptions;
    /// A run that writes nothing: the log stays disabled, and the run lock is taken only on a
    /// lock file that exists (a wizard running there has made it; none is made for a dry run).
    bool dryRun = false;
};

/// The wizard's application object: owns the diagnostics log for the whole process, finds the
/// data directory, chooses the supported locale, knows the wizard's directory and opens help
/// topics. The pages and the sheet log through it. Its destruction closes the log and deletes
/// the log's temporary file.
class CDAVOdeveRodizAriApp final : public ILogWriter {
public:
    /// Runs the wizard once start-up is done; the application object is passed in.
    using WizardRunner = std::function<void(CDAVOdeveRodizAriApp&)>;

    /// `environment.context.registry`, `localeSource` and `userInterface` must be set and
    /// outlive the object. The log creates its temporary file here.
    explicit CDAVOdeveRodizAriApp(WizardAppEnvironment environment);
    ~CDAVOdeveRodizAriApp() override = default;
    CDAVOdeveRodizAriApp(const CDAVOdeveRodizAriApp&) = delete;
    CDAVOdeveRodizAriApp& operator=(const CDAVOdeveRodizAriApp&) = delete;

    /// Start-up: enables the log, writes the run's first entries (RunBanner, the date,
    /// WizardStarting), finds the data directory, locks it for this run (see CRunLock) and opens
    /// "kvxprepw.txt" there, selects the locale, notes the wizard's directory and then runs the
    /// wizard. When another wizard holds the data directory, start-up ends before the log file is
    /// opened, so neither the log nor the list file is touched, and AnotherWizardRunning() is true.
    /// Always false: the program ends after it.
    bool InitInstance(const WizardRunner& runWizard);
    /// True when start-up found another wizard running on the same data directory.
    bool AnotherWizardRunning() const { return m_anotherWizardRunning; }

    /// "<WorkPath>/" from the registry ("/" appended even after a trailing "/"), else the
    /// wizard's own directory. Computed and logged (DataDirectoryIdentified) on the first call,
    /// then kept.
    const QString& GetDataDirectory();
    /// Chooses the supported locale into `index` (row of kLocaleTable) and logs LocaleIdentified.
    void SelectLocale(int& index);
    /// Shows help page "<wizardDir>doc/<locale>/<topic file>" of a help topic; topics without
    /// a page (the welcome and completion pages') do nothing. A missing page, or one that cannot
    /// be shown, gives the "Help Topic not found" warning and logs HelpTopicNotFound.
    void ShowHelpTopic(kvx::wizardres::HelpTopicId topicId);

    /// The desktop's settings, read afresh at each call; false without settings.
    bool IsHighContrast() const;
    bool IsScreenReader() const;

    int LocaleIndex() const { return localeIndex; }
    QString LocaleName() const;
    /// The wizard's directory with its trailing "/"; empty until start-up set it.
    const QString& WizardDirectory() const { return wizardDir; }
    const StoreEntryContext& Context() const { return m_environment.context; }
    IUserInterface& UserInterface() const { return *m_environment.userInterface; }
    CWizardLog& Log() { return log; }

    void LogMessage(LogMessageId id) override { log.LogMessage(id); }
    void LogMessage(LogMessageId id, const QString& text) override { log.LogMessage(id, text); }
    void LogMessage(LogMessageId id, const QString& first, const QString& second) override {
        log.LogMessage(id, first, second);
    }
    void LogNumber(LogMessageId id, int n) override { log.LogNumber(id, n); }
    void LogFlag(LogMessageId id, bool f) override { log.LogFlag(id, f); }
    void LogTextNumber(LogMessageId id, const QString& text, int n) override {
        log.LogTextNumber(id, text, n);
    }
    void LogNumbers(LogMessageId id, int a, int b) override { log.LogNumbers(id, a, b); }

private:
    WizardAppEnvironment m_environment;
    int localeIndex = 0;
    QString dataDir;
    QString wizardDir;
    // Declared before the log, so the data directory stays locked until the log is closed.
    CRunLock m_runLock;
    bool m_anotherWizardRunning = false;
    CWizardLog log;
};

} // namespace kvx::engine
