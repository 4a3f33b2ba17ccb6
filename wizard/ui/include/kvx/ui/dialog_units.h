// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QFont>
#include <QSize>

namespace kvx::ui {

/// Converts the dialog units of a page's template into pixels through the dialog font's
/// metrics: a horizontal unit is a quarter of the font's average character width, a vertical
/// unit an eighth of its height.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& dialogFont);

    int X(int units) const { return units * m_averageCharWidth / 4; }
    int Y(int units) const { return units * m_charHeight / 8; }
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }

private:
    int m_averageCharWidth;
    int m_charHeight;
};

} // namespace kvx::ui
