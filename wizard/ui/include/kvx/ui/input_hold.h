// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>

class QEvent;

namespace kvx::ui {

/// True for what a person does to a window: keys, shortcuts, the mouse, the wheel, touch and
/// tablets, context menus, drag and drop, input methods. Not a close event: the window system's
/// close button and the program's own closing of a dialog look alike to a filter, so each window
/// that must stay open while input is held refuses that itself (IsActive).
bool IsUserInput(const QEvent& event);

/// Keeps the user's input from every window of the application while it lives: while work runs
/// on the window's thread, input made meanwhile is dropped rather than acted on, then or later.
/// The window system holds input back while events are processed without user input; on
/// destruction whatever it held is flushed through the hold and dropped too, so nothing is
/// replayed once the work is over. One hold at a time.
class CInputHold final : public QObject {
    Q_OBJECT

public:
    CInputHold();
    ~CInputHold() override;
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    /// True while a hold lives.
    static bool IsActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kvx::ui
