// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/dialog_units.h"

#include <QFontMetrics>

namespace kvx::ui {

CDialogUnits::CDialogUnits(const QFont& dialogFont) {
    const QFontMetrics metrics(dialogFont);
    // The average width of the 52 Latin letters, rounded: the base of dialog units.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_averageCharWidth = (letters / 26 + 1) / 2;
    m_charHeight = metrics.height();
}

} // namespace kvx::ui
