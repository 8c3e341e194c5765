// SPDX-License-Identifier: MIT
#include "ui/destroyed_windows.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {

QWidget* TopLevelWithWindow(std::uint32_t window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // internalWinId(), unlike winId(), never makes a native window for the question.
        if (widget->internalWinId() == window)
            return widget;
    }
    return nullptr;
}

// What the close box does; a dialog that would refuse is ended with its close answer all the
// same, as nothing else can answer it any more.
void CloseAsByItsCloseBox(QWidget* window) {
    if (!window->isVisible())
        return;
    window->close();
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
        dialog->done(QDialog::Rejected);
}

}  // namespace

bool DestroyedWindowCloser::nativeEventFilter(const QByteArray& eventType, void* message,
                                              qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == 0) {
        // An error: one about a vanished window is the expected answer to Qt's unmapping and
        // destroying it, nothing the player needs to read.
        const auto* error = static_cast<const xcb_generic_error_t*>(message);
        return vanished_.count(error->resource_id) != 0;
    }
    if (type != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Qt destroys its windows only after the widget has let go of them, so a widget that still
    // holds the window lost it to another client.
    QWidget* window = TopLevelWithWindow(destroyed->window);
    if (window == nullptr)
        return false;
    vanished_.insert(destroyed->window);
    // Closing ends a modal loop; that happens once Qt has finished with the event.
    QMetaObject::invokeMethod(
        window,
        [window = QPointer<QWidget>(window)] {
            if (window)
                CloseAsByItsCloseBox(window);
        },
        Qt::QueuedConnection);
    return false;
}
