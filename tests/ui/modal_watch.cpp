// SPDX-License-Identifier: MIT
#include "modal_watch.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// Lets a test handle dialogs that block their caller, by polling from a timer that the dialog's
// own event loop keeps firing. Arm a watch before the call that opens the dialog; it acts at most
// once. WaitUntil instead polls from the test itself.
void WhenModalOpens(const QString& objectName, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, act, polls] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->objectName() == objectName) {
            // Stopped before act runs, since act may spin an event loop and a further tick would
            // call it again.
            timer->stop();
            timer->deleteLater();
            act(modal);
            return;
        }
        // Give up after a few seconds; the test then fails on what it expected to see.
        if (++*polls > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void AcceptNextMessage(ShownMessage& into) {
    // The reference must stay valid until the box appears or polling gives up, after 1001 misses 5
    // ms apart.
    WhenModalOpens(QStringLiteral("MessageBox"), [&into](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return;
        into.shown = true;
        into.title = box->windowTitle();
        into.text = box->text();
        into.icon = box->icon();
        into.buttons = static_cast<int>(box->standardButtons());
        into.textFormat = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}
