// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

// The device pixels that cover a logical size at a device-pixel ratio, rounded up.
QSize DevicePixels(QSize logical, qreal ratio);

// Pixel art kept crisp at any size and ratio: each pixel of the art becomes a block of device
// pixels, never a blend, filling the logical size at the ratio (which the result carries).
QPixmap NearestScaled(const QImage& art, QSize logical, qreal ratio);
