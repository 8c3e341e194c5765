// SPDX-License-Identifier: MIT
// Makes the hicolor theme icons from the game's own 32 x 32 icon: PNGs at the theme's usual
// sizes and one SVG of the same pixel grid.
// Usage: make_theme_icons ICON.ico OUTPUT_DIR ICON_NAME
// Writes OUTPUT_DIR/hicolor/NxN/apps/ICON_NAME.png for each size and
// OUTPUT_DIR/hicolor/scalable/apps/ICON_NAME.svg.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTextStream>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kSourceSize = 32;
constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Each output pixel covers an exact block of the source: the source is scaled up by a whole
// factor (nearest neighbour) to a common multiple of both sizes, then each block of that grid
// is averaged with premultiplied alpha, so transparent pixels add no dark fringe. For sizes
// that are whole multiples of 32 the block is one pixel and this is plain nearest neighbour.
QImage ScaleIcon(const QImage& source, int size) {
    const int common = std::gcd(kSourceSize, size);
    const int up = size / common;
    const int block = kSourceSize / common;
    const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            long red = 0, green = 0, blue = 0, alpha = 0;
            for (int by = 0; by < block; ++by) {
                for (int bx = 0; bx < block; ++bx) {
                    const QRgb pixel =
                        premultiplied.pixel((x * block + bx) / up, (y * block + by) / up);
                    red += qRed(pixel);
                    green += qGreen(pixel);
                    blue += qBlue(pixel);
                    alpha += qAlpha(pixel);
                }
            }
            const long count = long(block) * block;
            auto mean = [count](long sum) { return int((sum + count / 2) / count); };
            out.setPixel(x, y, qRgba(mean(red), mean(green), mean(blue), mean(alpha)));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32);
}

// One rectangle per horizontal run of pixels of one colour; transparent pixels are left out.
QString PixelGridSvg(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width() << "\" height=\""
        << image.height() << "\" viewBox=\"0 0 " << image.width() << ' ' << image.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        while (x < image.width()) {
            const QRgb colour = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == colour)
                ++end;
            if (qAlpha(colour) != 0) {
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"" << QColor(colour).name() << '"';
                if (qAlpha(colour) != 255)
                    out << " fill-opacity=\"" << qAlpha(colour) / 255.0 << '"';
                out << "/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return svg;
}

bool Fail(const QString& message) {
    std::fprintf(stderr, "make_theme_icons: %s\n", qPrintable(message));
    return false;
}

bool WriteIcons(const QString& iconPath, const QString& outputDir, const QString& name) {
    QImageReader reader(iconPath);
    QImage icon = reader.read();
    if (icon.isNull())
        return Fail(iconPath + ": cannot be read as an image (" + reader.errorString() + ")");
    if (icon.size() != QSize(kSourceSize, kSourceSize))
        return Fail(iconPath + ": is not 32 x 32 pixels");

    for (const int size : kThemeSizes) {
        const QString dir = QString("%1/hicolor/%2x%2/apps").arg(outputDir).arg(size);
        const QString path = dir + "/" + name + ".png";
        if (!QDir().mkpath(dir) || !ScaleIcon(icon, size).save(path, "PNG"))
            return Fail(path + ": cannot be written");
    }
    const QString dir = outputDir + "/hicolor/scalable/apps";
    QFile svg(dir + "/" + name + ".svg");
    if (!QDir().mkpath(dir) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(PixelGridSvg(icon).toUtf8()) < 0)
        return Fail(svg.fileName() + ": cannot be written");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The ICO reader is an image-format plugin; an application object lets Qt find it.
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_theme_icons ICON.ico OUTPUT_DIR ICON_NAME\n");
        return 2;
    }
    return WriteIcons(argv[1], argv[2], argv[3]) ? 0 : 1;
}
