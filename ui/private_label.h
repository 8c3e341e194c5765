// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A label whose caption is for the program alone: assistive technology never sees it, neither
// as a child of its parent nor through its own name or text.
class PrivateLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
};
