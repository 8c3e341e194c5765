// SPDX-License-Identifier: MIT
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QLine>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QVector>
#include <cstdio>
#include <initializer_list>

// What the two art generators share: an aliased painter for one-pixel outlines, Qt's BMP
// encoder, and writing the result to the file named on the command line.

// 96 dots per inch, as the pictures were drawn for.
inline constexpr int kDotsPerMetre = 3780;

// Paints with a one-pixel pen and no smoothing, so every outline is a plain pixel line that
// includes both of its ends.
class PixelPainter {
  public:
    explicit PixelPainter(QImage& image) : painter_(&image) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }

    void Line(int x1, int y1, int x2, int y2, QColor colour) {
        painter_.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap));
        painter_.drawLine(x1, y1, x2, y2);
        painter_.drawPoint(x2, y2);
    }

    void Lines(std::initializer_list<QLine> lines, QColor colour) {
        for (const QLine& line : lines) {
            Line(line.x1(), line.y1(), line.x2(), line.y2(), colour);
        }
    }

    // The pixels from (x1, y1) to (x2, y2), both corners included.
    void Rectangle(int x1, int y1, int x2, int y2, QColor colour) {
        painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
    }

    // The pixels whose centres lie inside the polygon through the given pixel centres.
    void Face(const QVector<QPoint>& corners, QColor colour) {
        QPolygonF polygon;
        for (const QPoint& corner : corners) {
            polygon << QPointF(corner) + QPointF(0.5, 0.5);
        }
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(colour);
        painter_.drawPolygon(polygon);
    }

  private:
    QPainter painter_;
};

// The painted picture in palette indices: each pixel takes the first entry of its colour, a
// transparent or unlisted one entry 0.
inline QImage IndexedPicture(const QImage& painted, const QVector<QRgb>& palette) {
    QImage picture(painted.size(), QImage::Format_Indexed8);
    picture.setColorTable(palette);
    picture.setDotsPerMeterX(kDotsPerMetre);
    picture.setDotsPerMeterY(kDotsPerMetre);
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb pixel = painted.pixel(x, y);
            const qsizetype index = qAlpha(pixel) == 0 ? 0 : palette.indexOf(pixel);
            picture.setPixel(x, y, index < 0 ? 0 : int(index));
        }
    }
    return picture;
}

// The picture as an uncompressed Windows bitmap file; empty when Qt cannot encode it.
inline QByteArray EncodeBitmap(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture)) {
        return {};
    }
    return bytes;
}

// Writes the bytes to the file named by the only argument; a message and status 1 otherwise.
inline int WriteOutput(int argc, char** argv, const QByteArray& bytes) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FILE\n", argc > 0 ? argv[0] : "generator");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "Cannot encode the picture for %s.\n", argv[1]);
        return 1;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "Cannot create %s.\n", argv[1]);
        return 1;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "Cannot write %s; the disk may be full.\n", argv[1]);
        return 1;
    }
    return 0;
}
