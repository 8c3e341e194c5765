// SPDX-License-Identifier: MIT
#include "ui/readable_colour.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

// Picks text colours by measured contrast. ContrastRatio compares two luminances and Reads holds
// the result against kReadableContrast. Both public choosers return the wanted colour untouched
// when it passes, then try their own alternatives, and fall back on BlackOrWhite.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Undoes the sRGB curve, because the luminance weights apply to linear light.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

bool Reads(Rgb colour, Rgb face) {
    return ContrastRatio(colour, face) >= kReadableContrast;
}

// One of the two always reads: their ratios multiply to 1.05 / 0.05 = 21, so the larger is at
// least the root of 21, about 4.58. A tie goes to black.
Rgb BlackOrWhite(Rgb face) {
    return ContrastRatio(kBlack, face) >= ContrastRatio(kWhite, face) ? kBlack : kWhite;
}

// Hue, saturation and lightness as QColor gives them, each from 0 to 1; the hue is -1 for a grey.
struct Hsl {
    float hue;
    float saturation;
    float lightness;
};

Hsl ToHsl(Rgb colour) {
    Hsl hsl{};
    QColor(colour.red, colour.green, colour.blue)
        .getHslF(&hsl.hue, &hsl.saturation, &hsl.lightness);
    return hsl;
}

Rgb ToRgb(Hsl colour) {
    const QColor rgb = QColor::fromHslF(colour.hue, colour.saturation, colour.lightness).toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableOn(Rgb face, Rgb wanted, Rgb other) {
    if (Reads(wanted, face))
        return wanted;
    if (Reads(other, face))
        return other;
    return BlackOrWhite(face);
}

Rgb SameHueReadableOn(Rgb face, Rgb wanted) {
    if (Reads(wanted, face))
        return wanted;
    const Hsl hsl = ToHsl(wanted);
    // Steps of half a level of 255 find the nearest lightness either way.
    constexpr float kStep = 0.5F / 255;
    for (float change = kStep; change <= 1; change += kStep) {
        // The lighter candidate comes first, so it wins at equal distance.
        for (const float lightness : {hsl.lightness + change, hsl.lightness - change}) {
            // Only this direction has run out: from lightness 0.9, lighter ends after 0.1 while
            // darker goes on.
            if (lightness < 0 || lightness > 1)
                continue;
            const Rgb candidate = ToRgb({hsl.hue, hsl.saturation, lightness});
            if (Reads(candidate, face))
                return candidate;
        }
    }
    return BlackOrWhite(face);
}
