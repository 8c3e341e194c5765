// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

QFont PixelFont(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Times New Roman where it is installed, else its metric-compatible twin, the face fontconfig
// would put in its place. Naming an installed family spares Qt a search through fontconfig's
// fallbacks for each style, a few million instructions at start-up.
QString SerifFamily() {
    static const QString family =
        QFontDatabase::families().contains(QStringLiteral("Times New Roman"))
            ? QStringLiteral("Times New Roman")
            : QStringLiteral("Liberation Serif");
    return family;
}

QFont SerifFont(int pixelSize, bool bold, bool italic) {
    return PixelFont(SerifFamily(), pixelSize, bold, italic);
}

QFont WindowFont() {
    return SerifFont(21, false, true);  // 15.75 pt at 96 dots per inch
}

QFont DialogFont() {
    return PixelFont(QStringLiteral("Liberation Sans"), 11);
}
