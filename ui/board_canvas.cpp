#include "ui/board_canvas.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

#include "ui/fonts.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace {

constexpr int kPenWidth = 2;

QImage WhiteImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

QColor PaletteQColor(PaletteColour colour) {
    switch (colour) {
        case PaletteColour::DarkRed:
            return QColor(128, 0, 0);
        case PaletteColour::Black:
            break;
    }
    return QColor(0, 0, 0);
}

BoardCanvas::BoardCanvas(QWidget* parent)
    : QWidget(parent),
      drawing_(WhiteImage(QSize(kWidth - 2 * kBorder, kHeight - 2 * kBorder))),
      foreColour_(PaletteQColor(PaletteColour::Black)) {
    setObjectName(QStringLiteral("picBoard"));
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(WindowFont());
    resize(kWidth, kHeight);
}

void BoardCanvas::SetGallowsPicture(const QPixmap& picture) {
    gallows_ = picture;
}

const QImage& BoardCanvas::Drawing() const {
    return drawing_;
}

void BoardCanvas::Clear() {
    drawing_.fill(Qt::white);
    currentX_ = 0;
    currentY_ = 0;
    update();
}

void BoardCanvas::SetForeColour(PaletteColour colour) {
    foreColour_ = PaletteQColor(colour);
}

float BoardCanvas::CurrentX() const {
    return currentX_;
}
float BoardCanvas::CurrentY() const {
    return currentY_;
}
void BoardCanvas::SetCurrentX(float x) {
    currentX_ = x;
}
void BoardCanvas::SetCurrentY(float y) {
    currentY_ = y;
}

void BoardCanvas::DrawText(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    const QFontMetricsF metrics(font(), &drawing_);
    QPainter painter(&drawing_);
    painter.setFont(font());
    painter.setPen(foreColour_);
    // The text position is the top-left of the text; the painter wants the baseline.
    painter.drawText(
        QPointF(TwipsToPixelsF(currentX_), TwipsToPixelsF(currentY_) + metrics.ascent()), text);
    update();
}

void BoardCanvas::Print(std::string_view text) {
    const QString string = Utf8ToQString(text);
    DrawText(string);
    currentX_ += TextWidth(text);
}

// The line height is the font's height (ascent plus descent), without the extra leading.
void BoardCanvas::PrintLine(std::string_view text) {
    DrawText(Utf8ToQString(text));
    const QFontMetricsF metrics(font(), &drawing_);
    currentX_ = 0;
    currentY_ += static_cast<float>(PixelsToTwips(metrics.height()));
}

float BoardCanvas::TextWidth(std::string_view text) const {
    const QFontMetricsF metrics(font(), &drawing_);
    return static_cast<float>(PixelsToTwips(metrics.horizontalAdvance(Utf8ToQString(text))));
}

QPen BoardCanvas::BoardPen() const {
    return QPen(foreColour_, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Smoothed strokes: on whole-pixel coordinates a 2-pixel stroke still fills exactly two pixel
// columns, and the short strokes of the eyes and the nose stay round dots.
void BoardCanvas::Line(float x1, float y1, float x2, float y2) {
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(BoardPen());
    painter.drawLine(QPointF(TwipsToPixelsF(x1), TwipsToPixelsF(y1)),
                     QPointF(TwipsToPixelsF(x2), TwipsToPixelsF(y2)));
    update();
}

void BoardCanvas::Circle(float centreX, float centreY, float radius) {
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(BoardPen());
    painter.setBrush(Qt::NoBrush);
    const double r = TwipsToPixelsF(radius);
    painter.drawEllipse(QPointF(TwipsToPixelsF(centreX), TwipsToPixelsF(centreY)), r, r);
    update();
}

// The picture lands on the nearest whole pixel, one picture pixel per board pixel: (4500, 1000)
// is pixel (300, 67).
void BoardCanvas::PaintGallows(float x, float y) {
    QPainter painter(&drawing_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QPoint(TwipsToPixels(x), TwipsToPixels(y)), gallows_);
    update();
}

void BoardCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(area.topLeft(), drawing_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The kept drawing only ever grows, so shrinking and enlarging the board loses nothing.
void BoardCanvas::resizeEvent(QResizeEvent* event) {
    const QSize needed = contentsRect().size().expandedTo(drawing_.size());
    if (needed != drawing_.size()) {
        QImage grown = WhiteImage(needed);
        QPainter painter(&grown);
        painter.drawImage(0, 0, drawing_);
        painter.end();
        drawing_ = grown;
    }
    QWidget::resizeEvent(event);
}
