// SPDX-License-Identifier: MIT
// Writes scaffle.ico: a gallows with a hanging stick figure, 32 x 32 pixels in the standard
// 16 colours, with a transparency mask.

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QVector>

#include "ui/art/pixel_art.h"

namespace {

constexpr int kSize = 32;
constexpr int kColours = 16;

const QVector<QRgb> kStandardPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

const QColor kBlack(0, 0, 0);
const QColor kDarkRed(128, 0, 0);
const QColor kOlive(128, 128, 0);

// Two reds and olives side by side read as brown wood at this size.
void FillPlank(QImage& icon, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            icon.setPixelColor(x, y, (x + y) % 2 == 0 ? kDarkRed : kOlive);
        }
    }
}

void DrawGallows(QImage& icon) {
    {
        PixelPainter painter(icon);
        // Beam along the top; its inside runs on into the post.
        painter.Lines(
            {
                {11, 0, 27, 0},
                {11, 0, 11, 2},
                {11, 2, 25, 2},
                // Post down the right-hand side.
                {25, 2, 25, 28},
                {27, 0, 27, 28},
                // Base across the full width.
                {0, 28, 31, 28},
                {0, 31, 31, 31},
                {0, 28, 0, 31},
                {31, 28, 31, 31},
            },
            kBlack);
    }
    FillPlank(icon, 12, 1, 26, 1);
    FillPlank(icon, 26, 2, 26, 27);
    FillPlank(icon, 1, 29, 30, 30);
}

void DrawFigure(QImage& icon) {
    PixelPainter painter(icon);
    // The head, then the rope, the body, the arms and the legs.
    painter.Rectangle(13, 6, 15, 10, kBlack);
    painter.Rectangle(12, 7, 16, 9, kBlack);
    painter.Lines(
        {
            {14, 3, 14, 5},
            {14, 11, 14, 19},
            {14, 12, 10, 16},
            {14, 12, 18, 16},
            {14, 19, 10, 25},
            {14, 19, 18, 25},
        },
        kBlack);
}

// The pixel bytes of a bitmap file, after its headers and palette.
QByteArray PixelBytes(const QByteArray& bitmapFile) {
    QDataStream in(bitmapFile);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(10);
    quint32 pixelOffset = 0;
    in >> pixelOffset;
    return bitmapFile.mid(qsizetype(pixelOffset));
}

// An icon file holds one bitmap without its file header: the colour rows, then the mask rows
// (1 where the icon is transparent), under one header that counts both in its height. Qt's
// icon writer writes only 32-bit icons, so Qt's bitmap writer encodes the 16-colour rows and
// the mask, and this puts them in the icon's directory.
QByteArray EncodeIcon(const QImage& icon) {
    // A transparent pixel's colour is black, as the mask hides it.
    const QImage colours = IndexedPicture(icon, kStandardPalette);
    QImage mask = icon.createAlphaMask();
    mask.invertPixels();
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.setDotsPerMeterX(kDotsPerMetre);
    mask.setDotsPerMeterY(kDotsPerMetre);
    const QByteArray colourFile = EncodeBitmap(colours);
    const QByteArray maskFile = EncodeBitmap(mask);
    if (colourFile.isEmpty() || maskFile.isEmpty()) {
        return {};
    }
    const QByteArray colourPixels = PixelBytes(colourFile);
    const QByteArray maskPixels = PixelBytes(maskFile);
    const int headerAndPalette = 40 + kColours * 4;
    const quint32 imageBytes = quint32(colourPixels.size() + maskPixels.size());

    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // The icon directory and its one entry.
    stream << quint16(0) << quint16(1) << quint16(1);
    stream << quint8(kSize) << quint8(kSize) << quint8(kColours) << quint8(0);
    stream << quint16(1) << quint16(4) << quint32(headerAndPalette + imageBytes) << quint32(6 + 16);
    // BITMAPINFOHEADER: uncompressed, with the height of colours and mask together.
    stream << quint32(40) << qint32(kSize) << qint32(2 * kSize) << quint16(1) << quint16(4)
           << quint32(0) << imageBytes << qint32(kDotsPerMetre) << qint32(kDotsPerMetre)
           << quint32(kColours) << quint32(0);
    // Qt's palette, then its pixel rows, which run bottom-up as the icon's do.
    out += colourFile.mid(14 + 40, kColours * 4);
    out += colourPixels;
    out += maskPixels;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QImage icon(kSize, kSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    DrawGallows(icon);
    DrawFigure(icon);
    return WriteOutput(argc, argv, EncodeIcon(icon));
}
