// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

#include "ui/twips.h"

// A rectangle given in twips, in logical pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}
