// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/file_details_dlg.h"

#include "kvx/i18n/ui_text.h"
#include "kvx/ui/dialog_units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::ui {

using namespace kvx::i18n;

namespace dialog = kvx::wizardres::dialog;

namespace {

// The checker's output lines up in columns only in a fixed-pitch font. Some font sets make
// "monospace" resolve to a family that fontconfig does not mark as fixed-pitch; then the first
// family that is marked takes its place.
QFont FixedPitchFont() {
    // Starts from the system's fixed font, so its size and style carry over when only the family
    // is replaced below.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch())
        return font;
    // Families are tried in the order the font database lists them; if none is fixed-pitch, the
    // system font is returned as it is.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) {
            font.setFamilies({family});
            break;
        }
    }
    return font;
}

} // namespace

// Builds a read-only viewer: a file name field above a multi-line output box, and one OK button.
// Callers fill it through SetFileName and SetDetails.
CFileDetailsDlg::CFileDetailsDlg(QWidget* parent)
    : QDialog(parent), m_fileName(new QLineEdit(this)), m_details(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("CFileDetailsDlg"));
    setWindowTitle(UiText(dialog::kDetailsCaption));
    // Every size, margin and gap below is given in dialog units of this dialog's font, so the
    // layout grows with the font.
    const CDialogUnits units(font());

    auto* label = new QLabel(UiText(dialog::kDetailsLabel), this);
    label->setObjectName(QStringLiteral("detailsLabel"));
    label->setTextFormat(Qt::PlainText);
    // The buddy lets the label's mnemonic move focus to the file name field.
    label->setBuddy(m_fileName);
    m_fileName->setObjectName(QStringLiteral("fileName"));
    m_fileName->setReadOnly(true);
    // The field reuses the label's text as its accessible name, so a screen reader announces both
    // the same way.
    m_fileName->setAccessibleName(label->text());
    m_fileName->setMinimumWidth(units.X(391));

    m_details->setObjectName(QStringLiteral("details"));
    m_details->setAccessibleName(UiText(dialog::kDetailsOutput));
    m_details->setReadOnly(true);
    // Each output line stays on one row, and both scroll bars stay on, so the columns do not break
    // at the box's edge.
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_details->setFont(FixedPitchFont());
    m_details->setMinimumSize(units.Size(391, 188));

    auto* ok = new QPushButton(UiText(dialog::kDetailsOk), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK takes Enter anywhere in the dialog and accepts it.
    ok->setDefault(true);
    ok->setMinimumSize(units.Size(50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // Spacing is zero, so only the explicit addSpacing gaps separate the widgets.
    layout->setSpacing(0);
    layout->setContentsMargins(units.X(7), units.Y(7), units.X(8), units.Y(10));
    layout->addWidget(label);
    layout->addSpacing(units.Y(3));
    layout->addWidget(m_fileName);
    layout->addSpacing(units.Y(11));
    // Stretch 1 gives all extra height to the output box; the other widgets keep their size.
    layout->addWidget(m_details, 1);
    layout->addSpacing(units.Y(12));
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void CFileDetailsDlg::SetFileName(const QString& fileName) {
    m_fileName->setText(fileName);
    // Shows the start of a long path rather than its end, where setText leaves the cursor.
    m_fileName->setCursorPosition(0);
}

void CFileDetailsDlg::SetDetails(const QString& details) {
    m_details->setPlainText(details);
}

} // namespace kvx::ui
