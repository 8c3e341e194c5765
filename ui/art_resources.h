// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's two pictures, embedded in every executable that links scaffle_ui_canvas
// (resource paths ":/art/gallows.bmp" and ":/art/scaffle.ico").

// The 32 x 32 gallows icon of all three windows.
QIcon ScaffleIcon();
// The same icon as its 32 x 32 pixels, with transparency.
QImage ScaffleIconImage();
// The gallows picture that the board paints, 210 x 171 pixels.
QPixmap GallowsPicture();
