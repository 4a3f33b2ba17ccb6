// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

namespace kvx::engine {
class CStoreEntry;
}

namespace kvx::ui {

/// What the user sees while a check pass runs on the window's thread: a busy cursor for the whole
/// pass and, once the pass has taken longer than `delayMs`, a modal dialog that names the store
/// being checked and counts "n of N". The window repaints between stores; the user's input
/// reaches nothing but the dialog, which has no button, until the pass ends.
class CCheckProgress {
public:
    explicit CCheckProgress(QWidget* owner, int delayMs = 500);
    ~CCheckProgress();
    CCheckProgress(const CCheckProgress&) = delete;
    CCheckProgress& operator=(const CCheckProgress&) = delete;

    /// Before store `number` of `total` is taken up.
    void Next(int number, int total, const kvx::engine::CStoreEntry& entry);

private:
    QWidget* m_owner;
    int m_delayMs;
    QElapsedTimer m_elapsed;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace kvx::ui
