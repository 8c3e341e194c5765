// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs act on the modal window named objectName once it is the active modal widget, from
// inside that window's own event loop, so a test can drive and close a dialog that exec()s.
void WhenModalOpens(const QString& objectName, std::function<void(QWidget*)> act);

// What a message box showed.
struct ShownMessage {
    bool shown = false;
    QString title;
    QString text;
    int icon = -1;        // QMessageBox::Icon
    int buttons = 0;      // QMessageBox::StandardButtons
    int textFormat = -1;  // Qt::TextFormat
};

// Records the next message box and closes it with OK.
void AcceptNextMessage(ShownMessage& into);

// Processes events until condition holds or timeoutMs has passed; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
