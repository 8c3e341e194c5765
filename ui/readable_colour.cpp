// SPDX-License-Identifier: MIT
#include "ui/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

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

Rgb BlackOrWhite(Rgb face) {
    return ContrastRatio(kBlack, face) >= ContrastRatio(kWhite, face) ? kBlack : kWhite;
}

struct Hsl {
    double hue;  // 0 to 6, a sixth of the circle per unit
    double saturation;
    double lightness;
};

Hsl ToHsl(Rgb colour) {
    const double r = colour.red / 255.0;
    const double g = colour.green / 255.0;
    const double b = colour.blue / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double lightness = (high + low) / 2;
    const double chroma = high - low;
    if (chroma == 0)
        return {0, 0, lightness};
    const double saturation = chroma / (1 - std::abs(2 * lightness - 1));
    double hue = 0;
    if (high == r)
        hue = std::fmod((g - b) / chroma + 6, 6);
    else if (high == g)
        hue = (b - r) / chroma + 2;
    else
        hue = (r - g) / chroma + 4;
    return {hue, saturation, lightness};
}

Rgb ToRgb(Hsl colour) {
    const double chroma = (1 - std::abs(2 * colour.lightness - 1)) * colour.saturation;
    const double x = chroma * (1 - std::abs(std::fmod(colour.hue, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(colour.hue) % 6) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    const double m = colour.lightness - chroma / 2;
    const auto channel = [m](double c) {
        return std::clamp(static_cast<int>(std::lround((c + m) * 255)), 0, 255);
    };
    return {channel(r), channel(g), channel(b)};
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
    constexpr double kStep = 0.5 / 255;
    for (double change = kStep; change <= 1; change += kStep) {
        for (const double lightness : {hsl.lightness + change, hsl.lightness - change}) {
            if (lightness < 0 || lightness > 1)
                continue;
            const Rgb candidate = ToRgb({hsl.hue, hsl.saturation, lightness});
            if (Reads(candidate, face))
                return candidate;
        }
    }
    return BlackOrWhite(face);
}
