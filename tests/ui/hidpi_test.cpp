// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "tests/support/packaged_fonts.h"
#include "tests/support/temp_dir.h"

// The window rendered at 1x and at higher device-pixel ratios by scaffle_hidpi_render, each in
// a process of its own, and compared. Positions are in the board's own logical pixels: its
// one-pixel border, then the drawing area (the gallows at (300, 67) of the drawing area).

namespace {

struct Render {
    QImage window;
    QImage board;
    QPoint boardAt;  // logical
    QSize drawingSize;
    double drawingRatio = 0;
};

struct Scale {
    const char* name;
    double ratio;             // what the window's device-pixel ratio becomes
    std::string environment;  // how the ratio is set
    std::string arguments = "";
};

const Scale kOne{"One", 1.0, "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1"};

std::string ScreenJson(const char* name, int x, int ratio) {
    return std::string(R"({"name": ")") + name + R"(", "x": )" + std::to_string(x) +
           R"(, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96,)" +
           R"( "dpr": )" + std::to_string(ratio) + "}";
}

const Render& Rendered(const Scale& scale) {
    static std::map<std::string, Render> renders;
    static TempDir dir;
    auto found = renders.find(scale.name);
    if (found != renders.end())
        return found->second;
    const std::string out = dir.File(scale.name);
    // An offscreen screen of ratio 2, and two screens side by side, of ratio 1 and 2.
    const std::string oneScreen = dir.File("screen.json");
    std::ofstream(oneScreen) << R"({"screens": [)" << ScreenJson("hidpi", 0, 2) << "]}";
    const std::string twoScreens = dir.File("screens.json");
    std::ofstream(twoScreens) << R"({"screens": [)" << ScreenJson("plain", 0, 1) << ", "
                              << ScreenJson("hidpi", 1600, 2) << "]}";
    std::string environment = scale.environment;
    for (const auto& [marker, config] : {std::pair{std::string("@ONE_SCREEN@"), oneScreen},
                                         std::pair{std::string("@TWO_SCREENS@"), twoScreens}}) {
        if (const auto at = environment.find(marker); at != std::string::npos)
            environment.replace(at, marker.size(), config);
    }
    // The fonts of the play set and no other, whatever the machine has.
    static const std::string fonts =
        PackagedFontsConfig(dir.File("fonts"), PackageWords(SCAFFLE_PLAY_FONT_PACKAGES));
    const std::string command =
        "mkdir -p '" + out + "' && env -u QT_SCALE_FACTOR FONTCONFIG_FILE='" + fonts + "' " +
        environment + " '" SCAFFLE_HIDPI_RENDER "' '" + out + "' " + scale.arguments;
    Render render;
    if (std::system(command.c_str()) == 0) {
        render.window.load(QString::fromStdString(out + "/window.png"));
        render.board.load(QString::fromStdString(out + "/board.png"));
        std::ifstream place(out + "/board.txt");
        int x = 0, y = 0;
        int width = 0, height = 0;
        place >> x >> y >> width >> height >> render.drawingRatio;
        render.boardAt = QPoint(x, y);
        render.drawingSize = QSize(width, height);
    }
    return renders[scale.name] = render;
}

int Grey(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

bool IsDark(const QImage& image, int x, int y) {
    return Grey(image, x, y) < 128;
}

// Ink in a logical rectangle: the sum of darkness over its device pixels.
double Ink(const QImage& image, QRect logical, double ratio) {
    const QRect area(static_cast<int>(std::floor(logical.left() * ratio)),
                     static_cast<int>(std::floor(logical.top() * ratio)),
                     static_cast<int>(std::round(logical.width() * ratio)),
                     static_cast<int>(std::round(logical.height() * ratio)));
    double ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += (255 - Grey(image, x, y)) / 255.0;
    }
    return ink;
}

// How many device pixels of border lie on one side, counted inwards from the edge at
// position `along` of that side.
int BorderWidth(const QImage& image, char side, int along) {
    int width = 0;
    for (int step = 0; step < 10; ++step) {
        int x = along, y = along;
        if (side == 'L')
            x = step;
        if (side == 'R')
            x = image.width() - 1 - step;
        if (side == 'T')
            y = step;
        if (side == 'B')
            y = image.height() - 1 - step;
        if (!IsDark(image, x, y))
            break;
        ++width;
    }
    return width;
}

// 2 x 2 blocks, aligned on even device pixels, whose four pixels are not all the same.
int MixedBlocks(const QImage& image, QRect logical) {
    int mixed = 0;
    for (int y = logical.top() * 2; y < (logical.bottom() + 1) * 2; y += 2) {
        for (int x = logical.left() * 2; x < (logical.right() + 1) * 2; x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p)
                ++mixed;
        }
    }
    return mixed;
}

// Board pixels: the figure's strokes, the gallows picture, the phrase's first line.
const QRect kFigure(380, 88, 40, 84);
const QRect kGallows(301, 68, 210, 171);
const QRect kPhraseLine(10, 22, 290, 34);
// The rope: the 2-pixel pen on x = 400 of the drawing area covers board columns 400 and 401.
constexpr int kRopeLeft = 400;
constexpr int kRopeRow = 92;

void PrintTo(const Scale& scale, std::ostream* os) {
    *os << scale.name;
}

class DoubleScale : public ::testing::TestWithParam<Scale> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(Rendered(kOne).board.isNull()) << "the 1x render failed";
        ASSERT_FALSE(Rendered(GetParam()).board.isNull()) << "the 2x render failed";
    }
    const Render& One() { return Rendered(kOne); }
    const Render& Two() { return Rendered(GetParam()); }
};

TEST_P(DoubleScale, ControlsAtTwicePlaceAndSize) {
    EXPECT_EQ(Two().window.size(), One().window.size() * 2);
    EXPECT_EQ(Two().board.size(), One().board.size() * 2);
    EXPECT_EQ(Two().boardAt, One().boardAt);
    // The board's grab is exactly what the window shows at the doubled place.
    EXPECT_EQ(Two().window.copy(QRect(Two().boardAt * 2, Two().board.size())), Two().board);
    EXPECT_EQ(One().window.copy(QRect(One().boardAt, One().board.size())), One().board);
}

TEST_P(DoubleScale, KeptDrawingHoldsDevicePixels) {
    EXPECT_EQ(One().drawingSize, QSize(531, 323));
    EXPECT_EQ(One().drawingRatio, 1.0);
    EXPECT_EQ(Two().drawingSize, QSize(1062, 646));
    EXPECT_EQ(Two().drawingRatio, GetParam().ratio);
}

TEST_P(DoubleScale, BorderIsTwiceAsWideAllRound) {
    for (const char side : {'L', 'R', 'T', 'B'}) {
        for (int along = 20; along < 300; along += 40) {
            EXPECT_EQ(BorderWidth(One().board, side, along), 1) << side << along;
            EXPECT_EQ(BorderWidth(Two().board, side, along * 2), 2) << side << along;
        }
    }
}

TEST_P(DoubleScale, GallowsPixelsAre2x2Blocks) {
    int compared = 0;
    for (int y = kGallows.top(); y <= kGallows.bottom(); ++y) {
        for (int x = kGallows.left(); x <= kGallows.right(); ++x) {
            if (kFigure.adjusted(-4, -4, 4, 4).contains(x, y))
                continue;
            const QRgb pixel = One().board.pixel(x, y);
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(Two().board.pixel(2 * x + dx, 2 * y + dy), pixel) << x << "," << y;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 30000);
}

TEST_P(DoubleScale, StrokesPlacedDoubledAndSharp) {
    // The rope: two black columns at 1x, four at 2x, with white beside them.
    for (int x = kRopeLeft - 1; x <= kRopeLeft + 2; ++x) {
        const bool rope = x == kRopeLeft || x == kRopeLeft + 1;
        EXPECT_EQ(IsDark(One().board, x, kRopeRow), rope) << x;
        for (int dx = 0; dx < 2; ++dx)
            EXPECT_EQ(Grey(Two().board, 2 * x + dx, 2 * kRopeRow), rope ? 0 : 255) << x;
    }
    // Every dark pixel at 2x lies on or beside a dark pixel at 1x, and back.
    for (int y = kFigure.top(); y <= kFigure.bottom(); ++y) {
        for (int x = kFigure.left(); x <= kFigure.right(); ++x) {
            bool darkNear = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    darkNear = darkNear || IsDark(One().board, x + dx, y + dy);
            }
            int darkInBlock = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx)
                    darkInBlock += IsDark(Two().board, 2 * x + dx, 2 * y + dy) ? 1 : 0;
            }
            if (darkInBlock > 0) {
                EXPECT_TRUE(darkNear) << x << "," << y;
            }
            if (IsDark(One().board, x, y)) {
                EXPECT_GT(darkInBlock, 0) << x << "," << y;
            }
        }
    }
    // Drawn at the screen's resolution: the slanted arm and the round head have finer edges
    // than a doubled 1x drawing could have.
    EXPECT_GT(MixedBlocks(Two().board, kFigure), 20);
    // Twice as wide and twice as long: four times the ink.
    const double ratio = Ink(Two().board, kFigure, 2) / Ink(One().board, kFigure, 1);
    EXPECT_NEAR(ratio, 4.0, 0.4);
}

TEST_P(DoubleScale, TextIsDrawnAtTheDoubledSize) {
    // A 1x image blown up would be all uniform blocks; text drawn at 2x has finer edges.
    EXPECT_GT(MixedBlocks(Two().board, kPhraseLine), 100);
    EXPECT_EQ(MixedBlocks(One().board.scaled(One().board.size() * 2), kPhraseLine), 0);
    const double ratio = Ink(Two().board, kPhraseLine, 2) / Ink(One().board, kPhraseLine, 1);
    EXPECT_NEAR(ratio, 4.0, 0.8);
    // The letter strip too, a control of the window.
    const QRect strip(4, One().window.height() - 40, 540, 36);
    EXPECT_GT(MixedBlocks(Two().window, strip), 200);
}

INSTANTIATE_TEST_SUITE_P(
    , DoubleScale,
    ::testing::Values(Scale{"ScaleFactor2", 2.0, "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2"},
                      Scale{"Screen2x", 2.0, "QT_QPA_PLATFORM=offscreen:configfile=@ONE_SCREEN@"}),
    [](const ::testing::TestParamInfo<Scale>& info) { return std::string(info.param.name); });

// 1.5 cannot double pixels exactly; it must still add no blur beyond edge anti-aliasing.
class FractionalScaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(Rendered(kOne).board.isNull()) << "the 1x render failed";
        ASSERT_FALSE(Rendered(kOneAndAHalf).board.isNull()) << "the 1.5x render failed";
    }
    const Render& One() { return Rendered(kOne); }
    const Render& Fraction() { return Rendered(kOneAndAHalf); }
    static inline const Scale kOneAndAHalf{"ScaleFactor1.5", 1.5,
                                           "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.5"};
};

TEST_F(FractionalScaleTest, WindowAndBoardGrowByOneAndAHalf) {
    EXPECT_EQ(Fraction().drawingSize, QSize(797, 485));
    EXPECT_EQ(Fraction().drawingRatio, kOneAndAHalf.ratio);
    EXPECT_NEAR(Fraction().window.width(), One().window.width() * 1.5, 1);
    EXPECT_NEAR(Fraction().window.height(), One().window.height() * 1.5, 1);
    EXPECT_NEAR(Fraction().board.width(), One().board.width() * 1.5, 1);
    for (const char side : {'L', 'R', 'T', 'B'}) {
        const int width = BorderWidth(Fraction().board, side, 150);
        EXPECT_GE(width, 1) << side;
        EXPECT_LE(width, 2) << side;
    }
}

TEST_F(FractionalScaleTest, GallowsKeepsItsThreeColours) {
    const QRgb white = qRgb(255, 255, 255), brown = qRgb(128, 64, 0), black = qRgb(0, 0, 0);
    const QRect area(static_cast<int>(kGallows.left() * 1.5) + 2,
                     static_cast<int>(kGallows.top() * 1.5) + 2,
                     static_cast<int>(kGallows.width() * 1.5) - 4,
                     static_cast<int>(kGallows.height() * 1.5) - 4);
    const QRect figure(static_cast<int>(kFigure.left() * 1.5) - 6,
                       static_cast<int>(kFigure.top() * 1.5) - 6,
                       static_cast<int>(kFigure.width() * 1.5) + 12,
                       static_cast<int>(kFigure.height() * 1.5) + 12);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (figure.contains(x, y))
                continue;
            const QRgb pixel = Fraction().board.pixel(x, y) | 0xff000000;
            ASSERT_TRUE(pixel == white || pixel == brown || pixel == black)
                << x << "," << y << " is " << std::hex << pixel;
        }
    }
}

TEST_F(FractionalScaleTest, StrokesAndTextGrowWithTheArea) {
    EXPECT_NEAR(Ink(Fraction().board, kFigure, 1.5) / Ink(One().board, kFigure, 1), 2.25, 0.35);
    EXPECT_NEAR(Ink(Fraction().board, kPhraseLine, 1.5) / Ink(One().board, kPhraseLine, 1), 2.25,
                0.5);
}

// A window moved from a 1x screen to a 2x one keeps its board, and draws on at 2x.
TEST(ScreenChangeTest, BoardMovesToTheSharperScreenIntact) {
    const Scale moved{"MovedTo2x", 2.0, "QT_QPA_PLATFORM=offscreen:configfile=@TWO_SCREENS@",
                      "--then-second-screen"};
    const Render& one = Rendered(kOne);
    const Render& two = Rendered(moved);
    ASSERT_FALSE(one.board.isNull());
    ASSERT_FALSE(two.board.isNull()) << "the render on two screens failed";
    EXPECT_EQ(two.drawingSize, QSize(1062, 646));
    EXPECT_EQ(two.drawingRatio, moved.ratio);
    EXPECT_EQ(two.board.size(), one.board.size() * 2);
    // The letters printed before the move are all still there.
    EXPECT_NEAR(Ink(two.board, kPhraseLine, 2) / Ink(one.board, kPhraseLine, 1), 4.0, 0.8);
    // The right arm, drawn after the move, where the 1x figure of four parts has none.
    const QRect rightArm(404, 122, 8, 8);
    EXPECT_LT(Ink(one.board, rightArm, 1), 1.0);
    EXPECT_GT(Ink(two.board, rightArm, 2), 20.0);
}

}  // namespace
