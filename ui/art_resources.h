#pragma once

#include <QIcon>
#include <QPixmap>

// The program's two pictures, embedded in every executable that links scaffle_ui_canvas
// (resource paths ":/art/gallows.bmp" and ":/art/scaffle.ico").

// The 32 x 32 gallows icon of all three windows.
QIcon ScaffleIcon();
// The gallows picture that the board paints, 210 x 171 pixels.
QPixmap GallowsPicture();
