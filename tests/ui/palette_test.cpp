// SPDX-License-Identifier: MIT
// The captions on the standard palette and on dark ones, from renders of scaffle_palette_render,
// each made by a process of its own: on the standard light face the window is today's, pixel
// for pixel (the stored references); on a dark face the category line and "Game Over" read at
// a contrast of 4.5:1 or more, and the About picture stays in sight. Every render sees the
// fonts of the play set's packages and no other, as a player's machine with just those does.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "palette_picture_match.h"
#include "tests/support/packaged_fonts.h"
#include "tests/support/temp_dir.h"
#include "ui/readable_colour.h"

namespace {

struct Render {
    bool made = false;
    QImage newGame;   // after New Game: the category line in the game's black
    QImage gameOver;  // "Game Over" spelled out
    QImage about;
    QRect category;  // what shows of the category line in the window
    QRect picture;   // the About picture in the dialog
};

struct Palette {
    const char* name;
    std::string arguments;    // of the render
    std::string environment;  // "@" stands for a qt6ct set-up with its dark scheme
};

void PrintTo(const Palette& palette, std::ostream* out) {
    *out << palette.name;
}

const Palette kStandard{"standard", "standard", ""};
const Palette kDark{"dark", "dark", ""};
const Palette kQt6ct{"qt6ct", "standard -platformtheme qt6ct", "XDG_CONFIG_HOME=@"};

bool HasQt6ct() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platformthemes/libqt6ct.so"));
}

const Render& Rendered(const Palette& palette) {
    static std::map<std::string, Render> renders;
    static TempDir dir;
    if (const auto found = renders.find(palette.name); found != renders.end())
        return found->second;
    const std::string config = dir.File("config");
    std::filesystem::create_directories(config + "/qt6ct");
    std::ofstream(config + "/qt6ct/qt6ct.conf")
        << "[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
           "custom_palette=true\n";
    static const std::string fonts =
        PackagedFontsConfig(dir.File("fonts"), PackageWords(SCAFFLE_PLAY_FONT_PACKAGES));
    std::string environment = palette.environment;
    if (const auto at = environment.find('@'); at != std::string::npos)
        environment.replace(at, 1, config);
    const std::string out = dir.File(palette.name);
    const std::string command = "mkdir -p '" + out +
                                "' && env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=offscreen "
                                "FONTCONFIG_FILE='" +
                                fonts + "' " + environment + " '" SCAFFLE_PALETTE_RENDER "' '" +
                                out + "' " + palette.arguments;
    Render render;
    if (std::system(command.c_str()) == 0) {
        render.made = render.newGame.load(QString::fromStdString(out + "/new.png")) &&
                      render.gameOver.load(QString::fromStdString(out + "/over.png")) &&
                      render.about.load(QString::fromStdString(out + "/about.png"));
        std::ifstream places(out + "/places.txt");
        int x = 0, y = 0, w = 0, h = 0;
        places >> x >> y >> w >> h;
        // The board's border covers the line's last pixel row.
        render.category = QRect(x, y, w, h - 1);
        places >> x >> y >> w >> h;
        render.picture = QRect(x, y, w, h);
    }
    return renders[palette.name] = render;
}

QImage Reference(const char* name) {
    return QImage(QStringLiteral(SCAFFLE_REFERENCE_DIR "/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_RGB32);
}

Rgb ToRgb(QRgb pixel) {
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

// The face: left of the category line, below the menu bar, where nothing else is drawn.
Rgb Face(const QImage& window, const QRect& category) {
    return ToRgb(window.pixel(2, category.bottom() + 40));
}

// The colour of a caption's ink: of its pixels, the one farthest in contrast from the face (the
// cores of the glyphs; their smoothed edges lie between).
Rgb Ink(const QImage& window, const QRect& area, Rgb face) {
    Rgb ink = face;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const Rgb pixel = ToRgb(window.pixel(x, y));
            if (ContrastRatio(pixel, face) > ContrastRatio(ink, face))
                ink = pixel;
        }
    }
    return ink;
}

std::string Name(Rgb colour) {
    char name[8];
    std::snprintf(name, sizeof name, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return name;
}

// Tells the figures, for the record of the run.
void Tell(const char* palette, const char* caption, Rgb ink, Rgb face) {
    std::cout << palette << ": " << caption << " " << Name(ink) << " on " << Name(face) << ", "
              << ContrastRatio(ink, face) << ":1\n";
}

TEST(StandardPaletteTest, TheWindowIsTodaysPixelForPixel) {
    const Render& render = Rendered(kStandard);
    ASSERT_TRUE(render.made);
    EXPECT_TRUE(SamePicture(render.newGame, Reference("standard_new_game.png"),
                            SCAFFLE_PICTURE_FAILURE_DIR, "standard_new_game"));
    EXPECT_TRUE(SamePicture(render.gameOver, Reference("standard_game_over.png"),
                            SCAFFLE_PICTURE_FAILURE_DIR, "standard_game_over"));
    // The dialog's notice has other words; its picture is today's.
    EXPECT_TRUE(SamePicture(render.about.copy(render.picture),
                            Reference("standard_about.png").copy(render.picture),
                            SCAFFLE_PICTURE_FAILURE_DIR, "standard_about_picture"));
}

TEST(StandardPaletteTest, CaptionsKeepTheirBlackAndDarkRed) {
    const Render& render = Rendered(kStandard);
    ASSERT_TRUE(render.made);
    const Rgb face = Face(render.newGame, render.category);
    const Rgb category = Ink(render.newGame, render.category, face);
    const Rgb gameOver = Ink(render.gameOver, render.category, face);
    Tell("standard", "category line", category, face);
    Tell("standard", "Game Over", gameOver, face);
    EXPECT_EQ(category, (Rgb{0, 0, 0}));
    EXPECT_EQ(gameOver, (Rgb{128, 0, 0}));
}

class DarkPaletteTest : public ::testing::TestWithParam<Palette> {};

TEST_P(DarkPaletteTest, CategoryLineReadsInPaletteText) {
    if (GetParam().name == std::string("qt6ct")) {
        ASSERT_TRUE(HasQt6ct()) << "qt6ct is not installed: run scripts/deps";
    }
    const Render& render = Rendered(GetParam());
    ASSERT_TRUE(render.made);
    const Rgb face = Face(render.newGame, render.category);
    ASSERT_EQ(face, (Rgb{0x22, 0x20, 0x20}));
    const Rgb ink = Ink(render.newGame, render.category, face);
    Tell(GetParam().name, "category line", ink, face);
    EXPECT_GE(ContrastRatio(ink, face), kReadableContrast);
    // Both dark palettes write white text.
    EXPECT_EQ(ink, (Rgb{255, 255, 255}));
}

TEST_P(DarkPaletteTest, GameOverReadsInARed) {
    const Render& render = Rendered(GetParam());
    ASSERT_TRUE(render.made);
    const Rgb face = Face(render.gameOver, render.category);
    const Rgb ink = Ink(render.gameOver, render.category, face);
    Tell(GetParam().name, "Game Over", ink, face);
    EXPECT_GE(ContrastRatio(ink, face), kReadableContrast);
    EXPECT_EQ(ink.red, 255);
    EXPECT_EQ(ink.green, ink.blue);
    EXPECT_LT(ink.green, 128);
}

TEST_P(DarkPaletteTest, AboutFigureIsBlackOnLightGround) {
    const Render& render = Rendered(GetParam());
    ASSERT_TRUE(render.made);
    const QImage picture = render.about.copy(render.picture);
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    }
    QRgb ground = 0;
    for (const auto& [colour, count] : counts) {
        if (count > counts[ground])
            ground = colour;
    }
    EXPECT_GE(ContrastRatio({0, 0, 0}, ToRgb(ground)), kReadableContrast);
    EXPECT_GT(counts[qRgb(0, 0, 0)], 50);
}

INSTANTIATE_TEST_SUITE_P(, DarkPaletteTest, ::testing::Values(kDark, kQt6ct),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
