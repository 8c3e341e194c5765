/*
 * Builds fonts sized in pixels, not points, so the screen's logical DPI does not alter them.
 */
#include "ui/dialog_font.h"

QFont PixelFont(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont DialogFont() {
    return PixelFont(QStringLiteral("Liberation Sans"), 11);
}
