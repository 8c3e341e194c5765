// Writes gallows.bmp: an empty gallows of brown planks in perspective, 210 x 171 pixels,
// 8 bits per pixel. The board's stick figure is placed against these pixel positions, so the
// beam, the post and the base must stay where they are drawn here.

#include <cstdint>
#include <vector>

#include "ui/art/pixel_grid.h"

namespace {

constexpr int kWidth = 210;
constexpr int kHeight = 171;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kBrown = 1;
constexpr std::uint8_t kWhite = 255;

void DrawBeam(PixelGrid& picture) {
    // Top face, slanting one pixel per row from row 3 to the front edge on row 7.
    picture.Line(82, 3, 161, 3, kBlack);
    picture.Line(82, 3, 86, 7, kBlack);
    picture.Line(161, 3, 165, 7, kBlack);
    picture.Line(86, 7, 165, 7, kBlack);
    // Front face; its right end runs on into the post's front face.
    picture.Line(87, 7, 87, 17, kBlack);
    picture.Line(165, 7, 165, 17, kBlack);
    // Underside, up to where it meets the post.
    picture.Line(86, 17, 154, 17, kBlack);
    // Left end face.
    picture.Line(82, 3, 82, 13, kBlack);
    picture.Line(82, 13, 86, 17, kBlack);
}

void DrawBase(PixelGrid& picture) {
    // Top face.
    picture.Line(3, 129, 166, 129, kBlack);
    picture.Line(4, 129, 43, 156, kBlack);
    picture.Line(166, 129, 206, 156, kBlack);
    picture.Line(43, 156, 206, 156, kBlack);
    // Front face.
    picture.Line(43, 156, 43, 168, kBlack);
    picture.Line(206, 156, 206, 168, kBlack);
    picture.Line(43, 168, 206, 168, kBlack);
    // Left end face.
    picture.Line(3, 129, 3, 141, kBlack);
    picture.Line(3, 141, 43, 168, kBlack);
}

// The post stands in front of the base's back edge, so it is drawn over it.
void DrawPost(PixelGrid& picture) {
    picture.Rectangle(149, 18, 165, 145, kWhite);
    picture.Line(149, 17, 149, 145, kBlack);
    picture.Line(154, 17, 154, 145, kBlack);
    picture.Line(165, 17, 165, 145, kBlack);
    picture.Line(149, 145, 165, 145, kBlack);
}

void PaintFaces(PixelGrid& picture) {
    const int seeds[][2] = {
        {120, 5},    // beam top
        {120, 12},   // beam front, and the post's front below it
        {84, 10},    // beam end
        {151, 100},  // post side
        {100, 140},  // base top
        {100, 162},  // base front
        {10, 139},   // base end
    };
    for (const auto& seed : seeds) {
        picture.Fill(seed[0], seed[1], kBrown);
    }
}

std::vector<std::uint8_t> EncodeBitmap(const PixelGrid& picture) {
    const int rowBytes = (picture.Width() + 3) / 4 * 4;
    const std::uint32_t imageBytes = std::uint32_t(rowBytes) * picture.Height();
    const std::uint32_t pixelOffset = 14 + 40 + 256 * 4;

    std::vector<PaletteEntry> palette(256, PaletteEntry{0, 0, 0});
    palette[kBrown] = {128, 64, 0};
    palette[kWhite] = {255, 255, 255};

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, pixelOffset + imageBytes);
    PutU32(out, 0);
    PutU32(out, pixelOffset);
    PutInfoHeader(out, picture.Width(), picture.Height(), 8, imageBytes, 256);
    PutPalette(out, palette);
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < rowBytes; ++x) {
            out.push_back(x < picture.Width() ? picture.At(x, y) : 0);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    PixelGrid picture(kWidth, kHeight, kWhite);
    DrawBeam(picture);
    DrawBase(picture);
    DrawPost(picture);
    PaintFaces(picture);
    return WriteOutput(argc, argv, EncodeBitmap(picture));
}
