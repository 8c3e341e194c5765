// SPDX-License-Identifier: MIT
#include "ui/click_label.h"

#include <QMouseEvent>

// The press must start on this label and the release must fall inside it, so dragging off before
// letting go cancels the click.
ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    // Moves without a pressed button must arrive too: they drive the hover border.
    setMouseTracking(true);
}

void ClickLabel::Click() {
    if (isEnabled())
        emit Clicked();
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Releasing any button clears this, so a right-button release during a left press cancels the
    // click too.
    pressed_ = false;
    event->accept();
    if (click)
        emit Clicked();
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMoved();
}
