// Writes scaffle.ico: a gallows with a hanging stick figure, 32 x 32 pixels in the standard
// 16 colours, with a transparency mask.

#include <cstdint>
#include <vector>

#include "ui/art/pixel_grid.h"

namespace {

constexpr int kSize = 32;

// Indices into the standard 16-colour palette.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kDarkRed = 4;
constexpr std::uint8_t kOlive = 6;
// Not a palette index: marks the pixels that the mask makes transparent.
constexpr std::uint8_t kClear = 16;

const std::vector<PaletteEntry> kStandardPalette = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

// Two reds and olives side by side read as brown wood at this size.
void FillPlank(PixelGrid& icon, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            icon.Set(x, y, (x + y) % 2 == 0 ? kDarkRed : kOlive);
        }
    }
}

void DrawGallows(PixelGrid& icon) {
    // Beam along the top; its inside runs on into the post.
    icon.Line(11, 0, 27, 0, kBlack);
    icon.Line(11, 0, 11, 2, kBlack);
    icon.Line(11, 2, 25, 2, kBlack);
    FillPlank(icon, 12, 1, 26, 1);
    // Post down the right-hand side.
    icon.Line(25, 2, 25, 28, kBlack);
    icon.Line(27, 0, 27, 28, kBlack);
    FillPlank(icon, 26, 2, 26, 27);
    // Base across the full width.
    icon.Line(0, 28, 31, 28, kBlack);
    icon.Line(0, 31, 31, 31, kBlack);
    icon.Line(0, 28, 0, 31, kBlack);
    icon.Line(31, 28, 31, 31, kBlack);
    FillPlank(icon, 1, 29, 30, 30);
}

void DrawFigure(PixelGrid& icon) {
    icon.Line(14, 3, 14, 5, kBlack);
    icon.Rectangle(13, 6, 15, 10, kBlack);
    icon.Rectangle(12, 7, 16, 9, kBlack);
    icon.Line(14, 11, 14, 19, kBlack);
    icon.Line(14, 12, 10, 16, kBlack);
    icon.Line(14, 12, 18, 16, kBlack);
    icon.Line(14, 19, 10, 25, kBlack);
    icon.Line(14, 19, 18, 25, kBlack);
}

std::vector<std::uint8_t> EncodeIcon(const PixelGrid& icon) {
    const int colourRowBytes = kSize / 2;
    const int maskRowBytes = kSize / 8;
    const std::uint32_t imageBytes = std::uint32_t(colourRowBytes + maskRowBytes) * kSize;
    const std::uint32_t resourceBytes = 40 + 16 * 4 + imageBytes;

    std::vector<std::uint8_t> out;
    // ICONDIR and its one ICONDIRENTRY.
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    out.push_back(kSize);
    out.push_back(kSize);
    out.push_back(16);
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 4);
    PutU32(out, resourceBytes);
    PutU32(out, 6 + 16);

    // The colour bitmap and the mask share one header of twice the height.
    PutInfoHeader(out, kSize, 2 * kSize, 4, imageBytes, 16);
    PutPalette(out, kStandardPalette);
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2) {
            auto index = [&](int column) {
                const std::uint8_t colour = icon.At(column, y);
                return colour == kClear ? kBlack : colour;
            };
            out.push_back(std::uint8_t(index(x) << 4 | index(x + 1)));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {
        for (int byte = 0; byte < maskRowBytes; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (icon.At(byte * 8 + bit, y) == kClear) {
                    bits |= std::uint8_t(0x80 >> bit);
                }
            }
            out.push_back(bits);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    PixelGrid icon(kSize, kSize, kClear);
    DrawGallows(icon);
    DrawFigure(icon);
    return WriteOutput(argc, argv, EncodeIcon(icon));
}
