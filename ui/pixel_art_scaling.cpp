// SPDX-License-Identifier: MIT
#include "ui/pixel_art_scaling.h"

#include <QtMath>

// Sizes pixel art in whole device pixels, rounding up so that no edge stays uncovered: 33 logical
// pixels at ratio 1.25 give 41.25, so 42.
QSize DevicePixels(QSize logical, qreal ratio) {
    return QSize(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio));
}

QPixmap NearestScaled(const QImage& art, QSize logical, qreal ratio) {
    if (art.isNull())
        return QPixmap();
    const QSize device = DevicePixels(logical, ratio);
    QPixmap scaled = QPixmap::fromImage(
        device == art.size() ? art
                             : art.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Without this Qt would lay the pixmap out at its device size.
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}
