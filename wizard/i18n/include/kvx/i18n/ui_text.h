// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/wizardres/ui_strings.h"

#include <QString>

namespace kvx::i18n {

using kvx::wizardres::PageStringId;
using kvx::wizardres::UiStringId;

/// A text of the windows in the language of the run: the installed translation of the key, else
/// the English text; empty for a key without text.
QString UiText(const char* key);
QString UiText(UiStringId id);
/// A header or subheader string; 0 is no string and gives the empty text.
QString PageString(unsigned id);

/// What a check pass says before store `number` of `total`, at `path`; inserts set in one pass.
QString CheckProgressText(int number, int total, const QString& path);

/// The texts of the wizard's buttons, from Qt's own translations of its wizard.
enum class WizardButton { Back, Next, Finish, Cancel };
QString WizardButtonText(WizardButton button);

} // namespace kvx::i18n
