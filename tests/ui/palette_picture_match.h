// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

// Whether a render is its reference pixel for pixel. When it is not, the render and a picture
// of the differences (the reference faded, each differing pixel in magenta) are kept in
// `keepDir` as NAME.png and NAME-difference.png, and the message says how they differ and
// where they are.
inline ::testing::AssertionResult SamePicture(const QImage& rendered, const QImage& reference,
                                              const std::string& keepDir, const std::string& name) {
    const QImage actual = rendered.convertToFormat(QImage::Format_RGB32);
    const QImage expected = reference.convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return ::testing::AssertionFailure()
               << "the reference picture for " << name << " could not be read";
    if (actual == expected)
        return ::testing::AssertionSuccess();

    const int width = std::max(actual.width(), expected.width());
    const int height = std::max(actual.height(), expected.height());
    QImage difference(width, height, QImage::Format_RGB32);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inActual = x < actual.width() && y < actual.height();
            const bool inExpected = x < expected.width() && y < expected.height();
            if (inActual && inExpected && actual.pixel(x, y) == expected.pixel(x, y)) {
                const int grey = 160 + qGray(expected.pixel(x, y)) * 3 / 8;
                difference.setPixel(x, y, qRgb(grey, grey, grey));
            } else {
                difference.setPixel(x, y, qRgb(255, 0, 255));
                ++differing;
            }
        }
    }

    // Where the build tree cannot be written (another user runs the suite), a folder of the
    // system's temporary ones, left in place.
    std::string folder = keepDir;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    auto save = [&] {
        return actual.save(QString::fromStdString(folder + "/" + name + ".png")) &&
               difference.save(QString::fromStdString(folder + "/" + name + "-difference.png"));
    };
    bool saved = save();
    if (!saved) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scaffle-pictures-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            saved = save();
        }
    }
    const std::string kept = folder + "/" + name + ".png";
    const std::string marked = folder + "/" + name + "-difference.png";
    auto failure = ::testing::AssertionFailure();
    failure << name << ": the render is " << actual.width() << "x" << actual.height()
            << ", the reference " << expected.width() << "x" << expected.height() << "; "
            << differing << " pixels differ. ";
    if (saved)
        failure << "Render: " << kept << " Differences (magenta): " << marked;
    else
        failure << "The pictures could not be kept in " << keepDir << " nor in a temporary folder";
    return failure;
}
