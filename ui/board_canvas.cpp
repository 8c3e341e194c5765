// SPDX-License-Identifier: MIT
#include "ui/board_canvas.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QtMath>
#include <cmath>
#include <utility>

#include "ui/fonts.h"
#include "ui/pixel_art_scaling.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

namespace {

constexpr int kPenWidth = 2;
// Antialiased edges reach up to a pixel beyond a shape's outline.
constexpr double kEdgeMargin = 1.0;

// A white image of the given size in logical pixels, holding ratio device pixels for each, so
// what is painted on it is drawn at the screen's resolution.
QImage WhiteImage(QSize size, qreal ratio) {
    QImage image(DevicePixels(size, ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The drawing again at another ratio, its content scaled across; only a move to a screen of
// another scale needs this, and what is drawn afterwards is sharp again.
QImage AtRatio(const QImage& drawing, qreal ratio) {
    QImage moved = WhiteImage(drawing.deviceIndependentSize().toSize(), ratio);
    QPainter painter(&moved);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), drawing);
    return moved;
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
      drawing_(WhiteImage(QSize(kWidth - 2 * kBorder, kHeight - 2 * kBorder), devicePixelRatioF())),
      foreColour_(PaletteQColor(PaletteColour::Black)) {
    setObjectName(QStringLiteral("picBoard"));
    figureStandIn_ = new QObject(this);
    figureStandIn_->setObjectName(QStringLiteral("picBoardFigure"));
    newsLineStandIn_ = new QObject(this);
    newsLineStandIn_->setObjectName(QStringLiteral("picBoardNewsLine"));
    announcerStandIn_ = new QObject(newsLineStandIn_);
    announcerStandIn_->setObjectName(QStringLiteral("picBoardNews"));
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(WindowFont());
    resize(kWidth, kHeight);
}

void BoardCanvas::SetGallowsPicture(const QPixmap& picture) {
    gallows_ = picture;
    scaledGallows_ = QPixmap();
}

const QImage& BoardCanvas::Drawing() const {
    return drawing_;
}

QString BoardCanvas::SpokenWords() const {
    return wordsSource_ ? wordsSource_() : QString();
}

void BoardCanvas::SetWordsSource(std::function<QString()> source) {
    wordsSource_ = std::move(source);
}

void BoardCanvas::TellWordsChanged() {
    // Without a listener the words are not even built.
    if (!QAccessible::isActive()) {
        toldWords_.clear();
        return;
    }
    QString words = SpokenWords();
    if (words == toldWords_)
        return;
    const QString previous = std::exchange(toldWords_, std::move(words));
    QAccessibleTextUpdateEvent textChange(this, 0, previous, toldWords_);
    QAccessible::updateAccessibility(&textChange);
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

QString BoardCanvas::Announcement() const {
    return announcement_;
}

void BoardCanvas::Announce(const QString& news) {
    announcement_ = news;
    if (!QAccessible::isActive() || news.isEmpty())
        return;
    QAccessibleEvent renamed(announcerStandIn_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // Shown again: the event a screen reader speaks a notification for, wherever the focus is.
    QAccessibleEvent shown(announcerStandIn_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QObject* BoardCanvas::NewsLineStandIn() const {
    return newsLineStandIn_;
}

QObject* BoardCanvas::AnnouncerStandIn() const {
    return announcerStandIn_;
}

QString BoardCanvas::FigureWords() const {
    return figureWords_;
}

void BoardCanvas::SetFigureWords(const QString& words) {
    if (words == figureWords_)
        return;
    figureWords_ = words;
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent described(figureStandIn_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

QObject* BoardCanvas::FigureStandIn() const {
    return figureStandIn_;
}

QRect BoardCanvas::GallowsRect() const {
    return gallowsRect_;
}

void BoardCanvas::FollowScreenRatio() {
    if (drawing_.devicePixelRatio() != devicePixelRatioF())
        drawing_ = AtRatio(drawing_, devicePixelRatioF());
}

void BoardCanvas::Clear() {
    FollowScreenRatio();
    drawing_.fill(Qt::white);
    currentX_ = 0;
    currentY_ = 0;
    update();
}

// A guess changes a few letters and strokes; only they are shown again, not the whole board.
void BoardCanvas::ShowChanged(const QRectF& drawn) {
    const QRectF margin = drawn.adjusted(-kEdgeMargin, -kEdgeMargin, kEdgeMargin, kEdgeMargin);
    update(margin.toAlignedRect().translated(contentsRect().topLeft()));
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
    FollowScreenRatio();
    const QFontMetricsF metrics(font(), &drawing_);
    QPainter painter(&drawing_);
    painter.setFont(font());
    painter.setPen(foreColour_);
    // The text position is the top-left of the text; the painter wants the baseline.
    const QPointF baseline(TwipsToPixelsF(currentX_), TwipsToPixelsF(currentY_) + metrics.ascent());
    painter.drawText(baseline, text);
    // Italic glyphs lean out of their advance, so the ink and the text's box both count.
    const QRectF box(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                     metrics.height());
    ShowChanged(box.united(metrics.boundingRect(text).translated(baseline)));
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
    FollowScreenRatio();
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(BoardPen());
    const QPointF from(TwipsToPixelsF(x1), TwipsToPixelsF(y1));
    const QPointF to(TwipsToPixelsF(x2), TwipsToPixelsF(y2));
    painter.drawLine(from, to);
    const double halfPen = kPenWidth / 2.0;
    ShowChanged(QRectF(from, to).normalized().adjusted(-halfPen, -halfPen, halfPen, halfPen));
}

void BoardCanvas::Circle(float centreX, float centreY, float radius) {
    FollowScreenRatio();
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(BoardPen());
    painter.setBrush(Qt::NoBrush);
    const double r = TwipsToPixelsF(radius);
    const QPointF centre(TwipsToPixelsF(centreX), TwipsToPixelsF(centreY));
    painter.drawEllipse(centre, r, r);
    const double reach = std::abs(r) + kPenWidth / 2.0;
    ShowChanged(QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach));
}

// The picture lands on the nearest whole pixel, one picture pixel per board pixel: (4500, 1000)
// is pixel (300, 67).
void BoardCanvas::PaintGallows(float x, float y) {
    FollowScreenRatio();
    QPainter painter(&drawing_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPoint at(TwipsToPixels(x), TwipsToPixels(y));
    // Every puzzle paints the picture again; it is scaled only when the ratio is new.
    const qreal ratio = drawing_.devicePixelRatio();
    if (gallows_.devicePixelRatio() == ratio) {
        painter.drawPixmap(at, gallows_);
    } else if (!gallows_.isNull()) {
        if (scaledGallows_.isNull() || scaledGallows_.devicePixelRatio() != ratio)
            scaledGallows_ =
                NearestScaled(gallows_.toImage(), gallows_.deviceIndependentSize().toSize(), ratio);
        painter.drawPixmap(at, scaledGallows_);
    }
    const QRect painted(at, gallows_.deviceIndependentSize().toSize());
    if (!gallows_.isNull())
        gallowsRect_ = painted.translated(contentsRect().topLeft());
    ShowChanged(QRectF(painted));
}

void BoardCanvas::paintEvent(QPaintEvent* event) {
    FollowScreenRatio();
    QPainter painter(this);
    const QRect area = contentsRect();
    const QRect exposed = event->rect() & area;
    if (!exposed.isEmpty()) {
        // The kept drawing holds device pixels, so the part to copy is measured in them.
        const qreal ratio = drawing_.devicePixelRatio();
        const QRectF source(QPointF(exposed.topLeft() - area.topLeft()) * ratio,
                            QSizeF(exposed.size()) * ratio);
        painter.drawImage(QRectF(exposed), drawing_, source);
    }
    // Most repaints are a letter or a stroke inside the border.
    if (area.contains(event->rect()))
        return;
    // The border as four filled strips, so it is kBorder logical pixels wide on every side at
    // every scale; a stroked rectangle straddles its edge and loses half of that on two sides.
    const QColor border = palette().color(QPalette::WindowText);
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(0, 0, w, kBorder), border);
    painter.fillRect(QRect(0, h - kBorder, w, kBorder), border);
    painter.fillRect(QRect(0, 0, kBorder, h), border);
    painter.fillRect(QRect(w - kBorder, 0, kBorder, h), border);
}

// The kept drawing only ever grows, so shrinking and enlarging the board loses nothing.
void BoardCanvas::resizeEvent(QResizeEvent* event) {
    const QSize kept = drawing_.deviceIndependentSize().toSize();
    const QSize needed = contentsRect().size().expandedTo(kept);
    if (needed != kept) {
        QImage grown = WhiteImage(needed, drawing_.devicePixelRatio());
        QPainter painter(&grown);
        painter.drawImage(0, 0, drawing_);
        painter.end();
        drawing_ = grown;
    }
    QWidget::resizeEvent(event);
}
