// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace kvx::ui {

/// "File Details": a store's file name and the checker's standard output of its last run,
/// exactly as captured, both read-only; the output in the fixed-pitch font.
class CFileDetailsDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CFileDetailsDlg(QWidget* parent);

    void SetFileName(const QString& fileName);
    void SetDetails(const QString& details);

private:
    QLineEdit* m_fileName;
    QPlainTextEdit* m_details;
};

} // namespace kvx::ui
