// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A label that reports clicks (press and release of the left button inside it) and mouse
// moves. A disabled label reports neither, as Qt delivers it no mouse events.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickLabel(QWidget* parent = nullptr);

    // Reports a click as the mouse does: nothing while the label is disabled. Assistive
    // technology presses the label through this.
    void Click();

  signals:
    void Clicked();
    void MouseMoved();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};
