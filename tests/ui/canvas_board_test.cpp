// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/canvas_colour_printer.h"
#include "ui/art_resources.h"
#include "ui/board_canvas.h"
#include "ui/twips.h"

namespace {

// Where the gallows picture's top-left pixel lands for the board position (4500, 1000).
constexpr int kGallowsLeft = 300;
// Twips divided by 15 and rounded: 4500 gives 300 exactly, 1000 gives 66.7 and so 67.
constexpr int kGallowsTop = 67;

const QColor kWhite(255, 255, 255);
const QColor kBrown(128, 64, 0);
const QColor kBlack(0, 0, 0);
const QColor kDarkRed(128, 0, 0);

// The conversion from QRgb drops the alpha and makes the colour opaque, so the result compares
// equal to the constants above. The point must lie inside the image.
QColor PixelAt(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// Antialiased strokes may leave an edge pixel partly covered; a stroke counts as present when
// some pixel within one pixel of the point is nearly black.
bool DarkNear(const QImage& image, QPoint point) {
    // Looks at the 3 by 3 block around the point, which therefore has to be at least one pixel
    // away from the image's border.
    for (int y = point.y() - 1; y <= point.y() + 1; ++y) {
        for (int x = point.x() - 1; x <= point.x() + 1; ++x) {
            if (qGray(image.pixel(x, y)) < 64) {
                return true;
            }
        }
    }
    return false;
}

// QRect's bottom() and right() are the last row and column inside the area, hence the <= in the
// loops. An empty area counts as white.
bool AllWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != kWhite.rgb()) {
                return false;
            }
        }
    }
    return true;
}

// The limit of 128 is looser than the 64 in DarkNear, as thin smoothed glyphs may have few nearly
// black pixels. An empty area has none, so the result is false.
bool AnyDark(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

// QImage's comparison treats different formats as different images. Converting both first leaves
// size and colour to decide, so a widget grab can be compared with the drawing.
bool ImagesEqual(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// Gives each test a fresh canvas that already has its gallows picture. Tests that need a canvas
// without one build their own BoardCanvas.
class CanvasTest : public testing::Test {
  protected:
    CanvasTest() { canvas_.SetGallowsPicture(GallowsPicture()); }

    BoardCanvas canvas_;
};

TEST_F(CanvasTest, IsPicBoardWithItsDrawingAreaInOneBorder) {
    EXPECT_EQ(canvas_.objectName(), "picBoard");
    // One pixel of border on each side of 533 by 325 leaves the 531 by 323 of the drawing.
    EXPECT_EQ(canvas_.size(), QSize(533, 325));
    EXPECT_EQ(canvas_.contentsRect().topLeft(), QPoint(1, 1));
    EXPECT_EQ(canvas_.Drawing().size(), QSize(531, 323));
    EXPECT_EQ(canvas_.Drawing().format(), QImage::Format_RGB32);
    EXPECT_TRUE(AllWhite(canvas_.Drawing(), canvas_.Drawing().rect()));
}

TEST_F(CanvasTest, FontIsTheMetricCompatibleSerifItalic) {
    // QFontInfo describes the font that was actually matched, not the one asked for, so a machine
    // without the font fails here and not in the width tests.
    const QFontInfo info(canvas_.font());
    EXPECT_EQ(info.family(), "Liberation Serif");
    EXPECT_TRUE(info.italic());
    EXPECT_EQ(info.pixelSize(), 21);
    EXPECT_EQ(info.weight(), QFont::Normal);
}

TEST_F(CanvasTest, TextWidthIsMeasuredInTwipsOfTheBoardFont) {
    EXPECT_EQ(canvas_.TextWidth(""), 0.0f);
    // Times metrics: underscore half an em, space a quarter, at 21 pixels.
    EXPECT_NEAR(canvas_.TextWidth("_ "), 15.75 * 15, 15);
    EXPECT_GT(canvas_.TextWidth("W"), canvas_.TextWidth("i"));
    // Widths must add up from one string to a longer one, within a fifteenth of a pixel.
    EXPECT_NEAR(canvas_.TextWidth("_ _ "), 2 * canvas_.TextWidth("_ "), 1);
}

TEST_F(CanvasTest, PrintDrawsAtThePositionAndMovesXByTheWidth) {
    canvas_.SetCurrentX(200);
    canvas_.SetCurrentY(400);
    canvas_.Print("W");

    // Print moves only X. A following Print continues on the same line, right after this text.
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 200 + canvas_.TextWidth("W"));
    EXPECT_FLOAT_EQ(canvas_.CurrentY(), 400);
    const QImage& drawing = canvas_.Drawing();
    // The text's top-left is pixel (13.3, 26.7); the glyph lies below and right of it.
    EXPECT_TRUE(AnyDark(drawing, QRect(13, 27, 22, 20)));
    // Covers rows 0 to 25. Row 26 is left out because the text's top, at 26.7, falls inside it.
    EXPECT_TRUE(AllWhite(drawing, QRect(0, 0, 531, 26)));
    EXPECT_TRUE(AllWhite(drawing, QRect(0, 0, 12, 323)));
    EXPECT_TRUE(AllWhite(drawing, QRect(40, 0, 491, 323)));
}

TEST_F(CanvasTest, PrintedTextLeavesWhatLiesBetweenItsGlyphs) {
    canvas_.PaintGallows(4500, 1000);
    // The top of an underscore's text box lies on the beam's brown front face.
    const QPoint faceBelowTextTop(kGallowsLeft + 102, kGallowsTop + 11);
    canvas_.SetCurrentX(PixelsToTwips(kGallowsLeft + 95));
    canvas_.SetCurrentY(PixelsToTwips(kGallowsTop + 8));
    canvas_.Print("_");
    EXPECT_EQ(PixelAt(canvas_.Drawing(), faceBelowTextTop.x(), faceBelowTextTop.y()), kBrown);
}

TEST_F(CanvasTest, PrintLineReturnsXToZeroAndMovesDownOneLine) {
    canvas_.SetCurrentX(300);
    canvas_.SetCurrentY(400);
    canvas_.PrintLine("");
    // An empty line moves Y down by exactly one line, so this difference is the line height used
    // in the rest of the test.
    const float lineHeight = canvas_.CurrentY() - 400;
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 0);
    // About the font's pixel size, in twips.
    EXPECT_GE(lineHeight, 21 * 15);
    EXPECT_LE(lineHeight, 26 * 15);
    // Printing an empty line moves the position but must leave no mark.
    EXPECT_TRUE(AllWhite(canvas_.Drawing(), canvas_.Drawing().rect()));

    canvas_.SetCurrentX(200);
    canvas_.PrintLine("A");
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 0);
    EXPECT_FLOAT_EQ(canvas_.CurrentY(), 400 + 2 * lineHeight);
    // Turns the top of the second line into a pixel row, cutting off the fraction: a line height
    // of 360 would give 760 / 15, or row 50.
    const int textTop = int(400 + lineHeight) / 15;
    EXPECT_TRUE(AnyDark(canvas_.Drawing(), QRect(13, textTop, 20, 22)));
}

TEST_F(CanvasTest, GallowsIsAPlainCopyAtNaturalSize) {
    // A stroke across the spot where the picture will go is covered by its white pixels.
    canvas_.Line(4400, 2000, 7800, 2000);
    // Painted after the stroke, because the test is about the picture covering what was there
    // before.
    canvas_.PaintGallows(4500, 1000);

    const QImage& drawing = canvas_.Drawing();
    // Takes coordinates inside the picture, so the points match those checked on the bitmap
    // itself.
    auto picture = [&](int x, int y) {
        return PixelAt(drawing, kGallowsLeft + x, kGallowsTop + y);
    };
    EXPECT_EQ(picture(120, 12), kBrown) << "beam front face";
    EXPECT_EQ(picture(120, 17), kBlack) << "beam underside";
    EXPECT_EQ(picture(82, 8), kBlack) << "beam left end";
    EXPECT_EQ(picture(151, 100), kBrown) << "post side face";
    EXPECT_EQ(picture(154, 100), kBlack) << "post edge";
    EXPECT_EQ(picture(160, 100), kBrown) << "post front face";
    EXPECT_EQ(picture(100, 162), kBrown) << "base front face";
    EXPECT_EQ(picture(206, 160), kBlack) << "base right edge";
    // The stroke ran at y 2000, pixel row 133, which is row 66 of the picture placed at 67.
    EXPECT_EQ(picture(100, 66), kWhite) << "under the beam, where the stroke ran";
    EXPECT_EQ(picture(209, 170), kWhite) << "bottom-right corner";
    // The stroke starts at x 4400, pixel 293, so a piece remains visible just before the picture's
    // left edge at 300.
    EXPECT_EQ(PixelAt(drawing, kGallowsLeft - 1, 2000 / 15), kBlack) << "stroke left of it";
    // The ten columns to the right of the picture, down to row 126, stop short of the stroke in
    // row 133.
    EXPECT_TRUE(AllWhite(drawing, QRect(kGallowsLeft + 210, kGallowsTop, 10, 60)));
}

TEST(BoardGallowsTest, PaintsItsPictureAndNothingWithout) {
    BoardCanvas canvas;
    // Painting before a picture has been set must do nothing.
    canvas.PaintGallows(4500, 1000);
    EXPECT_TRUE(AllWhite(canvas.Drawing(), canvas.Drawing().rect()));

    // At 4 by 3 pixels its last red pixel is (3, 2). The white pixels just right of it and just
    // below it show that the picture isn't stretched.
    QPixmap red(4, 3);
    red.fill(Qt::red);
    canvas.SetGallowsPicture(red);
    canvas.PaintGallows(4500, 1000);
    EXPECT_EQ(PixelAt(canvas.Drawing(), kGallowsLeft + 3, kGallowsTop + 2), QColor(Qt::red));
    EXPECT_EQ(PixelAt(canvas.Drawing(), kGallowsLeft + 4, kGallowsTop + 2), kWhite);
    EXPECT_EQ(PixelAt(canvas.Drawing(), kGallowsLeft + 3, kGallowsTop + 3), kWhite);
}

TEST_F(CanvasTest, StrokesUseTheForegroundColour) {
    canvas_.SetForeColour(PaletteColour::DarkRed);
    // The stroke runs down pixel column 400 from row 85 to 98, so row 90 lies within its length.
    canvas_.Line(6000, 1280, 6000, 1470);
    EXPECT_EQ(PixelAt(canvas_.Drawing(), 400, 90), kDarkRed);

    canvas_.SetForeColour(PaletteColour::Black);
    canvas_.Line(3000, 1280, 3000, 1470);
    EXPECT_EQ(PixelAt(canvas_.Drawing(), 200, 90), kBlack);
}

TEST_F(CanvasTest, TextUsesTheForegroundColour) {
    canvas_.SetForeColour(PaletteColour::DarkRed);
    canvas_.SetCurrentX(200);
    canvas_.SetCurrentY(400);
    canvas_.Print("M");
    // Smoothed glyph edges blend dark red into white: red stays above green and blue.
    int reddest = 0;
    for (int y = 27; y < 50; ++y) {
        for (int x = 10; x < 40; ++x) {
            const QColor colour = PixelAt(canvas_.Drawing(), x, y);
            // Mixing white with (128, 0, 0) lowers green and blue equally. Coloured subpixel
            // smoothing would break this equality.
            EXPECT_EQ(colour.green(), colour.blue());
            EXPECT_GE(colour.red(), colour.green());
            reddest = std::max(reddest, colour.red() - colour.green());
        }
    }
    // Full coverage gives a difference of 128 and half coverage about 64, so some pixel must be
    // nearly solid dark red.
    EXPECT_GE(reddest, 100);
}

TEST_F(CanvasTest, StrokesArePenWidthTwoPixels) {
    // x 3000 is the boundary between pixels 199 and 200. A stroke two pixels wide, centred there,
    // fills exactly one pixel on each side and leaves 198 and 201 white.
    canvas_.Line(3000, 1500, 3000, 3000);
    const QImage& drawing = canvas_.Drawing();
    EXPECT_EQ(PixelAt(drawing, 198, 150), kWhite);
    EXPECT_EQ(PixelAt(drawing, 199, 150), kBlack);
    EXPECT_EQ(PixelAt(drawing, 200, 150), kBlack);
    EXPECT_EQ(PixelAt(drawing, 201, 150), kWhite);
}

TEST_F(CanvasTest, ClearLeavesOnlyWhiteAndHomesTextPosition) {
    canvas_.PaintGallows(4500, 1000);
    canvas_.Circle(6000, 1600, 130);
    canvas_.SetCurrentX(200);
    canvas_.SetCurrentY(400);
    canvas_.Print("SCAFFLE");

    // Picture, figure and text are all on the drawing by now, and the position has moved, so both
    // effects of Clear can be seen.
    canvas_.Clear();

    EXPECT_TRUE(AllWhite(canvas_.Drawing(), canvas_.Drawing().rect()));
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 0);
    EXPECT_FLOAT_EQ(canvas_.CurrentY(), 0);
}

TEST_F(CanvasTest, DrawingSurvivesRepaints) {
    // The widget has to be visible to receive the paint events that update() asks for and
    // processEvents() delivers.
    canvas_.show();
    canvas_.PaintGallows(4500, 1000);
    canvas_.Line(6000, 1280, 6000, 1470);
    canvas_.SetCurrentX(200);
    canvas_.SetCurrentY(400);
    canvas_.Print("_ _ ");
    canvas_.update();
    QApplication::processEvents();

    // The grab includes the border, so the drawing starts at (1, 1) in it and must be cut out
    // before comparing.
    const QRect area(canvas_.contentsRect().topLeft(), canvas_.Drawing().size());
    const QImage shown = canvas_.grab().toImage();
    EXPECT_TRUE(ImagesEqual(shown.copy(area), canvas_.Drawing()));
    EXPECT_EQ(QColor(shown.pixel(0, 0)), kBlack) << "border";

    // Hiding and showing forces another repaint, which must bring back the same drawing.
    canvas_.hide();
    canvas_.show();
    QApplication::processEvents();
    EXPECT_TRUE(ImagesEqual(canvas_.grab().toImage().copy(area), canvas_.Drawing()));
}

TEST_F(CanvasTest, ShrinkingAndEnlargingKeepsTheDrawing) {
    canvas_.show();
    canvas_.PaintGallows(4500, 1000);
    // Drawing() returns a reference to the canvas's own image, so a copy is needed to keep the
    // state before resizing.
    const QImage before = canvas_.Drawing().copy();

    // The picture starts at x 300, outside a canvas 200 pixels wide. Cropping the drawing here
    // would lose it before the canvas grows again.
    canvas_.resize(200, 100);
    canvas_.resize(700, 400);

    const QImage& after = canvas_.Drawing();
    EXPECT_EQ(after.size(), QSize(698, 398));
    EXPECT_TRUE(ImagesEqual(after.copy(before.rect()), before));
    // The drawing grew from 531 to 698 columns; the 167 new ones must be white.
    EXPECT_TRUE(AllWhite(after, QRect(531, 0, 167, 398)));
}

// One row of the figure's stage table: its strokes, points on them, and a point that no
// stroke of this stage reaches.
struct StageCase {
    std::string name;
    // Draws through the BoardSurface interface, which BoardCanvas can be passed as, so a case uses
    // only what that interface offers.
    std::function<void(BoardSurface&)> draw;
    std::vector<QPoint> onStroke;
    // Must be white in the gallows picture too, since the stage is drawn on top of it.
    QPoint clear;
};

void PrintTo(const StageCase& stage, std::ostream* out) {
    *out << stage.name;
}

// One test per stage, each on a new canvas, so the strokes of one stage can't satisfy the points
// of another.
class StageTest : public testing::TestWithParam<StageCase> {};

TEST_P(StageTest, StrokesLandAtTheirTwips) {
    BoardCanvas canvas;
    canvas.SetGallowsPicture(GallowsPicture());
    canvas.PaintGallows(4500, 1000);
    // The stage comes after the gallows, because the picture's white pixels would cover strokes
    // drawn earlier.
    GetParam().draw(canvas);
    for (const QPoint& point : GetParam().onStroke) {
        // An expectation and not an assertion, so one run lists every missing point of the stage.
        EXPECT_TRUE(DarkNear(canvas.Drawing(), point))
            << "no stroke near pixel " << point.x() << ", " << point.y();
    }
    const QPoint clear = GetParam().clear;
    EXPECT_EQ(PixelAt(canvas.Drawing(), clear.x(), clear.y()), kWhite);
}

// Pixels are twips / 15: the rope's x = 6000 is pixel 400, the head's centre y 1600 is 106.7.
const StageCase kStages[] = {
    {"Rope",
     [](BoardSurface& b) { b.Line(6000, 1280, 6000, 1470); },
     {{400, 86}, {399, 92}, {400, 97}},
     {400, 101}},
    {"Head",
     [](BoardSurface& b) { b.Circle(6000, 1600, 130); },
     {{400, 98}, {400, 115}, {391, 107}, {408, 107}},
     {400, 107}},
    {"Body",
     [](BoardSurface& b) { b.Line(6000, 1750, 6000, 2130); },
     {{400, 117}, {400, 130}, {400, 141}},
     {400, 145}},
    {"LeftArm",
     [](BoardSurface& b) { b.Line(6000, 1790, 5800, 2000); },
     {{399, 120}, {393, 126}, {387, 133}},
     {413, 133}},
    {"RightArm",
     [](BoardSurface& b) { b.Line(6000, 1790, 6200, 2000); },
     {{400, 120}, {407, 126}, {413, 133}},
     {387, 133}},
    {"LeftLeg",
     [](BoardSurface& b) { b.Line(6000, 2130, 5800, 2500); },
     {{399, 143}, {393, 154}, {387, 166}},
     {413, 166}},
    {"RightLeg",
     [](BoardSurface& b) { b.Line(6000, 2130, 6200, 2500); },
     {{400, 143}, {407, 154}, {413, 166}},
     {387, 166}},
    {"Eyes",
     [](BoardSurface& b) {
         // The left eye runs from pixel (396.7, 104) to (397.3, 104.7) and the right one starts at
         // 402.7, which leaves the probe at x 400 white.
         b.Line(5950, 1560, 5960, 1570);
         b.Line(6040, 1560, 6050, 1570);
     },
     {{397, 104}, {403, 104}},
     {400, 104}},
    {"Nose", [](BoardSurface& b) { b.Line(6000, 1590, 6000, 1610); }, {{400, 106}}, {400, 110}},
    {"Mouth",
     [](BoardSurface& b) {
         // Three joined strokes: the corners start at row 111.3 and the middle runs along row 110
         // from x 398 to 402. The clear probe at row 106 lies above them.
         b.Line(5960, 1670, 5970, 1650);
         b.Line(5970, 1650, 6030, 1650);
         b.Line(6030, 1650, 6040, 1670);
     },
     {{397, 111}, {400, 110}, {403, 111}},
     {400, 106}},
};

INSTANTIATE_TEST_SUITE_P(Figure, StageTest, testing::ValuesIn(kStages),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             // The stage's name ends the test's name, as in
                             // Figure/StageTest.StrokesLandAtTheirTwips/Rope, so it has to be
                             // unique and free of spaces.
                             return info.param.name;
                         });

// The eyes and the nose stay small dots, apart from each other and from the head's outline.
TEST(FaceDotsTest, EyesAndNoseAreSeparateSmallDots) {
    // No gallows is painted here, so every dark pixel counted below comes from the three strokes.
    BoardCanvas canvas;
    canvas.Line(5950, 1560, 5960, 1570);
    canvas.Line(6040, 1560, 6050, 1570);
    canvas.Line(6000, 1590, 6000, 1610);
    const QImage& drawing = canvas.Drawing();
    int dark = 0;
    // The window of 19 by 18 pixels spans the area of the head, whose outline isn't drawn in this
    // test.
    for (int y = 98; y < 116; ++y) {
        for (int x = 391; x < 410; ++x) {
            dark += qGray(drawing.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    // Fewer than 6 dark pixels would mean a dot is too faint or missing; more than 24 would mean
    // the dots have grown into blots.
    EXPECT_GE(dark, 6);
    EXPECT_LE(dark, 24);
    EXPECT_EQ(PixelAt(drawing, 400, 104), kWhite) << "between the eyes";
    // Rows 98 to 100 and, below, rows 110 to 115 must stay white, which keeps the eyes at row 104
    // and the nose at rows 106 to 107 away from the head's outline.
    EXPECT_TRUE(AllWhite(drawing, QRect(391, 98, 19, 3))) << "above the eyes";
    EXPECT_TRUE(AllWhite(drawing, QRect(391, 110, 19, 6))) << "below the nose";
}

}  // namespace
