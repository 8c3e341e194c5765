// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "game/game_view.h"

class QWidget;

// A modal message box with the buttons and icon of a button-and-icon code; returns when it is
// closed. Texts are UTF-8 and shown as plain text, and a "\r\n" in text breaks the line. The box's
// objectName is "MessageBox".
void ShowMessageBox(QWidget* parent, std::string_view text, MessageStyle style,
                    std::string_view title);
