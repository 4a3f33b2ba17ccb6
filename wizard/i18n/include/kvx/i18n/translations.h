// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QTranslator>

namespace kvx::i18n {

/// Installs, for the lifetime of the object, the wizard's translation of one supported locale
/// (built into the program) and Qt's own texts in that language (message-box and file-dialog
/// buttons) from Qt's translations directory. English needs neither.
class CWizardTranslations {
public:
    /// `localeName` is a row name of the locale table, such as "de_DE".
    explicit CWizardTranslations(const QString& localeName);
    ~CWizardTranslations();
    CWizardTranslations(const CWizardTranslations&) = delete;
    CWizardTranslations& operator=(const CWizardTranslations&) = delete;

    /// True when the wizard's own translation for the locale was found.
    bool HasWizardTranslation() const { return m_wizardInstalled; }
    /// True when Qt's own translation for the locale was found.
    bool HasQtTranslation() const { return m_qtInstalled; }

private:
    QTranslator m_wizard;
    QTranslator m_qt;
    bool m_wizardInstalled = false;
    bool m_qtInstalled = false;
};

} // namespace kvx::i18n
