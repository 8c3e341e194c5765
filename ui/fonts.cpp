#include "ui/fonts.h"

QFont PixelFont(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont SerifFont(int pixelSize, bool bold, bool italic) {
    return PixelFont(QStringLiteral("Times New Roman"), pixelSize, bold, italic);
}

QFont WindowFont() {
    return SerifFont(21, false, true);  // 15.75 pt at 96 dots per inch
}

QFont DialogFont() {
    return PixelFont(QStringLiteral("Liberation Sans"), 11);
}
