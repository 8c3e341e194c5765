// SPDX-License-Identifier: MIT
#pragma once

// The core works in twips; the window converts at 15 twips per logical pixel, so geometry and
// line wraps do not change with the screen's DPI.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(double twips) {
    return static_cast<int>(twips >= 0 ? twips / kTwipsPerPixel + 0.5
                                       : twips / kTwipsPerPixel - 0.5);
}
constexpr double PixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

// For strokes and text, which the painter places between pixels.
constexpr double TwipsToPixelsF(double twips) {
    return twips / kTwipsPerPixel;
}
