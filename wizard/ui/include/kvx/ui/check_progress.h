// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/input_hold.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <vector>

class QAbstractButton;
class QLabel;
class QProgressBar;

namespace kvx::engine {
class CStoreEntry;
}

namespace kvx::ui {

/// The dialog that names the store being checked and counts "n of N". It has no button, and
/// neither Escape nor the window's close button ends it: it goes when the pass is over.
class CCheckProgressDialog final : public QDialog {
    Q_OBJECT

public:
    explicit CCheckProgressDialog(QWidget* owner);

    void SetProgress(int number, int total, const QString& storePath);
    QString LabelText() const;
    /// How many stores are done, of Maximum().
    int Value() const;
    int Maximum() const;

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_label;
    QProgressBar* m_bar;
};

/// What the user sees and can do while a check pass runs on the window's thread: a busy cursor
/// for the whole pass, no input reaching any window (CInputHold), the buttons of the windows
/// beside `owner` (the help window) shown unavailable, and from `delayMs` after the pass began an
/// application-modal CCheckProgressDialog over `owner`. The dialog shows even while the first
/// checker still runs, as the runner's wait lets the delay's timer fire.
class CCheckProgress {
public:
    explicit CCheckProgress(QWidget* owner, int delayMs = 500);
    ~CCheckProgress();
    CCheckProgress(const CCheckProgress&) = delete;
    CCheckProgress& operator=(const CCheckProgress&) = delete;

    /// Before store `number` of `total` is taken up: names it, and lets the windows repaint.
    void Next(int number, int total, const kvx::engine::CStoreEntry& entry);

private:
    void ShowDialog();

    /// Shows the buttons of the windows beside `owner` unavailable while it lives: those that
    /// were usable come back when it goes.
    class CButtonsBeside {
    public:
        explicit CButtonsBeside(const QWidget* owner);
        ~CButtonsBeside();
        CButtonsBeside(const CButtonsBeside&) = delete;
        CButtonsBeside& operator=(const CButtonsBeside&) = delete;

    private:
        std::vector<QPointer<QAbstractButton>> m_buttons;
    };

    // Before the hold, so that the buttons come back only once the hold has let go.
    CButtonsBeside m_buttonsBeside;
    CInputHold m_hold;
    QWidget* m_owner;
    QTimer m_delay;
    int m_number = 0;
    int m_total = 0;
    QString m_storePath;
    QPointer<CCheckProgressDialog> m_dialog;
};

} // namespace kvx::ui
