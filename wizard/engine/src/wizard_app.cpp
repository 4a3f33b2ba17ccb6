// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/wizard_app.h"

#include "kvx/engine/paths.h"
#include "kvx/registry/registry.h"
#include "kvx/wizardres/neutral_strings.h"

#include <QFileInfo>

#include <optional>
#include <string>

namespace kvx::engine {

namespace {

// "WorkPath" is read into a buffer of 1023 UTF-16 characters and its terminator; a longer value
// counts as unreadable.
constexpr qsizetype kMaxWorkPathLength = 1023;

} // namespace

CDAVOdeveRodizAriApp::CDAVOdeveRodizAriApp(WizardAppEnvironment environment)
    : m_environment(std::move(environment)), log(m_environment.logOptions) {
    if (!m_environment.clock)
        m_environment.clock = [] { return std::time(nullptr); };
}

bool CDAVOdeveRodizAriApp::InitInstance(const WizardRunner& runWizard) {
    // Hosting controls needs no set-up on this platform.
    log.SetEnabled(!m_environment.dryRun);
    LogMessage(LogMessageId::RunBanner);
    log.WriteDate(m_environment.clock());
    LogMessage(LogMessageId::WizardStarting);

    const QString& dataDirectory = GetDataDirectory();
    // One wizard per data directory: a second one would write the list file over the first
    // one's. The lock comes before the log file, so that a wizard which finds another one
    // running leaves the log as well as the list file alone; its entries so far are in its
    // temporary file, which goes with it.
    QString reason;
    switch (m_runLock.Acquire(dataDirectory + QString::fromUtf16(kRunLockFileName), reason,
                              !m_environment.dryRun)) {
    case CRunLock::Result::Acquired:
        break;
    case CRunLock::Result::HeldByAnother:
        m_anotherWizardRunning = true;
        return false;
    case CRunLock::Result::Unavailable:
        LogMessage(LogMessageId::DataDirectoryNotLocked, dataDirectory, reason);
        break;
    }

    if (!m_environment.dryRun)
        log.Open(dataDirectory + QString::fromUtf16(kLogFileName));
    SelectLocale(localeIndex);

    if (!m_environment.context.executablePath.isEmpty())
        wizardDir = DirectoryWithSlash(m_environment.context.executablePath);

    if (runWizard)
        runWizard(*this);
    return false;
}

const QString& CDAVOdeveRodizAriApp::GetDataDirectory() {
    if (!dataDir.isEmpty())
        return dataDir;

    if (const kvx::registry::Registry* registry = m_environment.context.registry) {
        const std::optional<std::string> workPath =
            registry->readString(kCurrentVersionKey, "WorkPath");
        if (workPath) {
            const QString value = QString::fromStdString(*workPath);
            // An empty value would put the log and the list file into the file system's root;
            // it is treated like a missing one.
            if (!value.isEmpty() && value.size() <= kMaxWorkPathLength)
                dataDir = value + u'/';
        }
    }
    if (dataDir.isEmpty() && !m_environment.context.executablePath.isEmpty())
        dataDir = DirectoryWithSlash(m_environment.context.executablePath);

    LogMessage(LogMessageId::DataDirectoryIdentified, dataDir);
    return dataDir;
}

void CDAVOdeveRodizAriApp::SelectLocale(int& index) {
    index = ChooseLocaleRow(*m_environment.localeSource);
    LogTextNumber(LogMessageId::LocaleIdentified,
                  QString::fromUtf16(kLocaleTable[static_cast<std::size_t>(index)].name), index);
}

bool CDAVOdeveRodizAriApp::IsHighContrast() const {
    return m_environment.accessibility && m_environment.accessibility->IsHighContrast();
}

bool CDAVOdeveRodizAriApp::IsScreenReader() const {
    return m_environment.accessibility && m_environment.accessibility->IsScreenReader();
}

QString CDAVOdeveRodizAriApp::LocaleName() const {
    return QString::fromUtf16(kLocaleTable[static_cast<std::size_t>(localeIndex)].name);
}

void CDAVOdeveRodizAriApp::ShowHelpTopic(kvx::wizardres::HelpTopicId topicId) {
    const std::optional<std::u16string_view> topic = kvx::wizardres::helpTopicFile(topicId);
    if (!topic || topic->empty())
        return;
    const QString topicFile =
        QString::fromUtf16(topic->data(), static_cast<qsizetype>(topic->size()));
    const QString path = wizardDir + QStringLiteral("doc/") + LocaleName() + u'/' + topicFile;

    if (QFileInfo(path).isFile() && m_environment.userInterface->ShowHelpPage(path))
        return;

    m_environment.userInterface->ShowMessageBox(UiStringId::HelpNotFoundCaption,
                                                UiStringId::HelpNotFoundText,
                                                IUserInterface::Icon::Warning);
    LogMessage(LogMessageId::HelpTopicNotFound, topicFile, path);
}

} // namespace kvx::engine
