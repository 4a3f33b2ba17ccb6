// SPDX-License-Identifier: Apache-2.0
#include "kvx/i18n/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace kvx::i18n {

CWizardTranslations::CWizardTranslations(const QString& localeName) {
    if (localeName == QLatin1String("en_US"))
        return;
    if (m_wizard.load(QStringLiteral(":/i18n/kvxprepw_") + localeName))
        m_wizardInstalled = QCoreApplication::installTranslator(&m_wizard);
    // Qt names its files by language ("qtbase_de") and, where it has them, by region
    // ("qtbase_zh_TW"); the locale's own look-up finds the best of them.
    if (m_qt.load(QLocale(localeName), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
    }
}

CWizardTranslations::~CWizardTranslations() {
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
    if (m_wizardInstalled)
        QCoreApplication::removeTranslator(&m_wizard);
}

} // namespace kvx::i18n
