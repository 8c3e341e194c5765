// SPDX-License-Identifier: MIT
#pragma once

// Text colours that stay readable on whatever face colour the desktop's palette gives, by the
// WCAG 2 contrast ratio. Red, green and blue run from 0 to 255 each.

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Normal-sized text reads at this contrast or more.
constexpr double kReadableContrast = 4.5;

// From 1 (the same luminance) to 21 (black on white), whichever of the two is lighter.
double ContrastRatio(Rgb a, Rgb b);

// The wanted colour where it reads on the face; else the other one where that reads; else black
// or white, whichever reads better.
Rgb ReadableOn(Rgb face, Rgb wanted, Rgb other);

// The wanted colour where it reads on the face; else the same hue and saturation at the
// nearest lightness that reads (a lighter red on a dark face); else black or white, whichever
// reads better.
Rgb SameHueReadableOn(Rgb face, Rgb wanted);
