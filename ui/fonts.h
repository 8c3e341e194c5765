// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

// The program's fonts. The Qt layer sizes every font by pixels (points × 96 / 72), so text
// measures the same whatever the screen's dots per inch.

// A font of the given pixel size.
QFont PixelFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

// The serif face of the main window's texts.
QFont SerifFont(int pixelSize, bool bold = false, bool italic = false);

// The window's font, the serif face at 15.75 pt italic. The board prints and measures in it.
QFont WindowFont();

// The font of the two dialogs: an 8-point sans-serif face (11 pixels), whatever the desktop's
// default font, so their fixed boxes hold their captions.
QFont DialogFont();
