// SPDX-License-Identifier: MIT
// Writes gallows.bmp: an empty gallows of brown planks in perspective, 210 x 171 pixels,
// 8 bits per pixel. The board's stick figure is placed against these pixel positions, so the
// beam, the post and the base must stay where they are drawn here.

#include <QColor>
#include <QImage>
#include <QVector>

#include "ui/art/pixel_art.h"

namespace {

constexpr int kWidth = 210;
constexpr int kHeight = 171;

const QColor kBlack(0, 0, 0);
const QColor kBrown(128, 64, 0);
const QColor kWhite(255, 255, 255);

// The faces are painted first and the outlines over their edges.
void DrawBeam(PixelPainter& picture) {
    picture.Face({{82, 3}, {161, 3}, {165, 7}, {86, 7}}, kBrown);                     // top
    picture.Face({{87, 7}, {165, 7}, {165, 17}, {87, 17}}, kBrown);                   // front
    picture.Face({{82, 3}, {86, 7}, {87, 7}, {87, 17}, {86, 17}, {82, 13}}, kBrown);  // end
    picture.Lines(
        {
            // Top face, slanting one pixel per row from row 3 to the front edge on row 7.
            {82, 3, 161, 3},
            {82, 3, 86, 7},
            {161, 3, 165, 7},
            {86, 7, 165, 7},
            // Front face; its right end runs on into the post's front face.
            {87, 7, 87, 17},
            {165, 7, 165, 17},
            // Underside, up to where it meets the post.
            {86, 17, 154, 17},
            // Left end face.
            {82, 3, 82, 13},
            {82, 13, 86, 17},
        },
        kBlack);
}

void DrawBase(PixelPainter& picture) {
    picture.Face({{4, 129}, {166, 129}, {206, 156}, {43, 156}}, kBrown);         // top
    picture.Face({{43, 156}, {206, 156}, {206, 168}, {43, 168}}, kBrown);        // front
    picture.Face({{3, 129}, {4, 129}, {43, 156}, {43, 168}, {3, 141}}, kBrown);  // end
    picture.Lines(
        {
            // Top face.
            {3, 129, 166, 129},
            {4, 129, 43, 156},
            {166, 129, 206, 156},
            {43, 156, 206, 156},
            // Front face.
            {43, 156, 43, 168},
            {206, 156, 206, 168},
            {43, 168, 206, 168},
            // Left end face.
            {3, 129, 3, 141},
            {3, 141, 43, 168},
        },
        kBlack);
}

// The post stands in front of the base's back edge, so it is drawn over it. Its front face
// runs on from the beam's front face.
void DrawPost(PixelPainter& picture) {
    picture.Rectangle(149, 18, 165, 145, kBrown);
    picture.Lines(
        {
            {149, 17, 149, 145},
            {154, 17, 154, 145},
            {165, 17, 165, 145},
            {149, 145, 165, 145},
        },
        kBlack);
}

// The three colours at their indices of the bitmap's 256 entries; every other entry is black.
QVector<QRgb> Palette() {
    QVector<QRgb> palette(256, kBlack.rgb());
    palette[1] = kBrown.rgb();
    palette[255] = kWhite.rgb();
    return palette;
}

}  // namespace

int main(int argc, char** argv) {
    QImage painted(kWidth, kHeight, QImage::Format_RGB32);
    painted.fill(kWhite);
    {
        PixelPainter picture(painted);
        DrawBeam(picture);
        DrawBase(picture);
        DrawPost(picture);
    }
    return WriteOutput(argc, argv, EncodeBitmap(IndexedPicture(painted, Palette())));
}
