// SPDX-License-Identifier: Apache-2.0
#include "kvx/i18n/ui_text.h"

#include <QCoreApplication>

#include <string>

namespace kvx::i18n {

// qtTrId hands the key back when no translation is installed, and that is detected by comparing.
// The English table is then consulted, and an unknown key gives an empty string.
QString UiText(const char* key) {
    // Without a translation qtTrId gives the key back.
    const QString translated = qtTrId(key);
    if (translated != QLatin1String(key))
        return translated;
    const auto english = kvx::wizardres::englishUiText(key);
    return english ? QString::fromUtf16(english->data(), static_cast<qsizetype>(english->size()))
                   : QString();
}

QString UiText(UiStringId id) {
    // The id's decimal value is the key; for example, HelpNotFoundCaption looks up "372".
    return UiText(std::to_string(static_cast<unsigned>(id)).c_str());
}

QString PageString(unsigned id) {
    return id == 0 ? QString() : UiText(std::to_string(id).c_str());
}

QString CheckProgressText(int number, int total, const QString& path) {
    // arg with three strings fills %1..%3 in one pass, so a path holding "%2" is not substituted
    // again.
    return UiText(UiStringId::CheckProgressText)
        .arg(QString::number(number), QString::number(total), path);
}

QString WizardButtonText(WizardButton button) {
    switch (button) {
    case WizardButton::Back:
        // These source texts must match Qt's QWizard strings exactly for Qt's translation files to
        // supply them.
        return QCoreApplication::translate("QWizard", "< &Back");
    case WizardButton::Next:
        return QCoreApplication::translate("QWizard", "&Next >");
    case WizardButton::Finish:
        return QCoreApplication::translate("QWizard", "&Finish");
    case WizardButton::Cancel:
        // Falls through to the shared return, so any value outside the enum also gets the Cancel
        // text.
        break;
    }
    return QCoreApplication::translate("QWizard", "Cancel");
}

} // namespace kvx::i18n
