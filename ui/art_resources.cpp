// SPDX-License-Identifier: MIT
#include "ui/art_resources.h"

QIcon ScaffleIcon() {
    return QIcon(QStringLiteral(":/art/scaffle.ico"));
}

// A failed load gives a null image; nothing here reports it to the caller.
QImage ScaffleIconImage() {
    return QImage(QStringLiteral(":/art/scaffle.ico"));
}

QPixmap GallowsPicture() {
    return QPixmap(QStringLiteral(":/art/gallows.bmp"));
}
