#pragma once

#include <QFont>

// The font of the two dialogs: an 8-point sans-serif face (11 pixels), whatever the desktop's
// default font, so their fixed boxes hold their captions.
QFont DialogFont();

// A font of the given pixel size; the Qt layer sizes every font by pixels (points × 96 / 72).
QFont PixelFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);
