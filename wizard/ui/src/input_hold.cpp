// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/input_hold.h"

#include <QEvent>
#include <QGuiApplication>

namespace kvx::ui {

namespace {

// Points to the live hold, or is null before the first one and after one is destroyed; IsActive
// reads only this.
CInputHold* g_hold = nullptr;

} // namespace

// Keyboard, mouse, wheel, touch, tablet, context-menu, drag-and-drop and input-method events count
// as user input; paint, timer and all other events pass through.
bool IsUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

CInputHold::CInputHold() {
    g_hold = this;
    // A filter on the application object sees the events of every object before they are
    // delivered.
    QCoreApplication::instance()->installEventFilter(this);
}

bool CInputHold::IsActive() {
    return g_hold != nullptr;
}

CInputHold::~CInputHold() {
    // What the window system held back reaches the filter now, and is dropped there.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::sync();
    else
        QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
    g_hold = nullptr;
}

bool CInputHold::eventFilter(QObject* watched, QEvent* event) {
    if (IsUserInput(*event)) {
        // Returning true stops delivery, so the input is dropped rather than queued for later.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvx::ui
