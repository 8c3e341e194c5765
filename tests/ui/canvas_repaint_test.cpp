// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ui/board_canvas.h"

namespace {

// Collects the parts of the board that were repainted.
class PaintSpy : public QObject {
  public:
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

struct RepaintCase {
    std::string name;
    std::function<void(BoardCanvas&)> draw;
    // The largest share of the board that the change may repaint.
    double maxShare;
};

void PrintTo(const RepaintCase& change, std::ostream* out) {
    *out << change.name;
}

class Repaint : public testing::TestWithParam<RepaintCase> {
  protected:
    // A board already showing a half-played puzzle, as when a guess comes.
    void SetUp() override {
        canvas_.PaintGallows(4500, 1000);
        canvas_.Line(6000, 1280, 6000, 1470);
        canvas_.SetCurrentX(200);
        canvas_.SetCurrentY(2400);
        canvas_.Print("_ _ _   _ _ ");
        canvas_.move(0, 0);
        canvas_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas_));
        QApplication::processEvents();
        canvas_.installEventFilter(&spy_);
    }

    // What the window system is given to show, in device pixels: the window's backing store,
    // which a repaint that misses a change leaves stale.
    QImage OnScreen() {
        QPaintDevice* store = canvas_.backingStore()->paintDevice();
        if (store == nullptr || store->devType() != QInternal::Image)
            return QImage();
        return static_cast<QImage*>(store)->convertToFormat(QImage::Format_RGB32);
    }

    BoardCanvas canvas_;
    PaintSpy spy_;
};

TEST_P(Repaint, ShowsAllPaintsOnlyTheChange) {
    GetParam().draw(canvas_);
    QApplication::processEvents();

    // At a whole device-pixel ratio (QT_SCALE_FACTOR=2 runs this again) the drawing's device
    // pixels land on the screen's one for one.
    const int ratio = qRound(canvas_.devicePixelRatioF());
    const QImage shown = OnScreen();
    ASSERT_EQ(shown.size(), canvas_.size() * ratio);
    const QRect area(QPoint(BoardCanvas::kBorder, BoardCanvas::kBorder) * ratio,
                     canvas_.Drawing().size());
    EXPECT_EQ(shown.copy(area), canvas_.Drawing());
    const QColor black(0, 0, 0);
    const int right = shown.width() - 1;
    const int bottom = shown.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        EXPECT_EQ(QColor(shown.pixel(corner)), black)
            << "border at " << corner.x() << ", " << corner.y();

    const QRect bounds = spy_.painted.boundingRect();
    const double share = double(bounds.width()) * bounds.height() / (533.0 * 325.0);
    EXPECT_GT(share, 0.0);
    EXPECT_LE(share, GetParam().maxShare);
}

// Italic letters lean out of their advance on both sides ('f' right, 'j' left), below the
// baseline too; strokes and circles reach past their outline by half the pen and the smoothing.
const RepaintCase kChanges[] = {
    {"LetterInItsCell",
     [](BoardCanvas& b) {
         b.SetCurrentX(200);
         b.SetCurrentY(2400);
         b.Print("W");
     },
     0.01},
    {"ItalicOverhangs",
     [](BoardCanvas& b) {
         b.SetCurrentX(1500);
         b.SetCurrentY(3200);
         b.Print("fjQy");
     },
     0.03},
    {"TextOnANewLine",
     [](BoardCanvas& b) {
         b.SetCurrentX(0);
         b.SetCurrentY(3600);
         b.PrintLine("AJ");
     },
     0.02},
    {"DarkRedOnGallows",
     [](BoardCanvas& b) {
         b.SetForeColour(PaletteColour::DarkRed);
         b.SetCurrentX(4800);
         b.SetCurrentY(1050);
         b.Print("M");
     },
     0.01},
    {"Stroke", [](BoardCanvas& b) { b.Line(6000, 2130, 5800, 2500); }, 0.01},
    {"ShortStroke", [](BoardCanvas& b) { b.Line(5950, 1560, 5960, 1570); }, 0.001},
    {"Circle", [](BoardCanvas& b) { b.Circle(6000, 1600, 130); }, 0.01},
    {"Gallows", [](BoardCanvas& b) { b.PaintGallows(4500, 1000); }, 0.25},
    {"Clear", [](BoardCanvas& b) { b.Clear(); }, 1.0},
};

INSTANTIATE_TEST_SUITE_P(, Repaint, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<RepaintCase>& info) {
                             return info.param.name;
                         });

}  // namespace
