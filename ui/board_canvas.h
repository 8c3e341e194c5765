// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "game/game_view.h"

// The red, green and blue of an entry of the standard 16-colour palette.
QColor PaletteQColor(PaletteColour colour);

// picBoard: the board as a widget with kept drawing. It prints and measures in its widget font,
// which starts as the window's font; setFont() replaces both. Everything is drawn into a backing
// image that every paint shows; Clear fills it with white. On a HiDPI screen the image holds
// device pixels, so text and strokes are drawn at the screen's resolution and the gallows
// picture is scaled with nearest-neighbour. Positions are twips from the top-left of
// the drawing area, which lies inside a one-pixel border.
class BoardCanvas : public QWidget, public BoardSurface {
    Q_OBJECT
  public:
    // The board's outer size in pixels, border included (7995 x 4875 twips).
    static constexpr int kWidth = 533;
    static constexpr int kHeight = 325;
    static constexpr int kBorder = 1;

    explicit BoardCanvas(QWidget* parent = nullptr);

    // The picture PaintGallows paints; the window hands over the one its imgPlatform holds.
    void SetGallowsPicture(const QPixmap& picture);

    // The kept drawing of the board's drawing area, which starts at contentsRect().topLeft(). It
    // is allocated at the device-pixel ratio: at ratio 2 it holds 2 x 2 pixels for each logical
    // pixel, with that ratio set on it.
    const QImage& Drawing() const;

    // What the board says to assistive technology: its words, built by the source only when
    // asked for, and the words of the gallows figure, which stands on it as an object of its
    // own (FigureStandIn()). TellWordsChanged tells a listening client that the words may have
    // changed; without a listener it builds nothing.
    QString SpokenWords() const;
    void SetWordsSource(std::function<QString()> source);
    void TellWordsChanged();
    QString FigureWords() const;
    void SetFigureWords(const QString& words);
    QObject* FigureStandIn() const;
    // What just happened, said at once by a screen reader wherever the focus is: the words of
    // a notification (AnnouncerStandIn()) that is shown again with each announcement. It sits
    // in a status line of no size on the board (NewsLineStandIn()), as a status bar's messages
    // do, so the screen reader says the news without calling it a notification each time.
    QString Announcement() const;
    void Announce(const QString& news);
    QObject* NewsLineStandIn() const;
    QObject* AnnouncerStandIn() const;
    // Where the gallows picture was last painted, in widget pixels; empty before that.
    QRect GallowsRect() const;

    // BoardSurface. Clear also moves the text position home to (0, 0); without a gallows
    // picture PaintGallows paints nothing.
    void Clear() override;
    void SetForeColour(PaletteColour colour) override;
    float CurrentX() const override;
    float CurrentY() const override;
    void SetCurrentX(float x) override;
    void SetCurrentY(float y) override;
    void Print(std::string_view text) override;
    void PrintLine(std::string_view text) override;
    float TextWidth(std::string_view text) const override;
    void Line(float x1, float y1, float x2, float y2) override;
    void Circle(float centreX, float centreY, float radius) override;
    void PaintGallows(float x, float y) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // After a move to a screen of another ratio the kept drawing is carried over to it before
    // anything more is drawn or shown.
    void FollowScreenRatio();
    void DrawText(const QString& text);
    // Repaints the part of the widget that shows the given pixels of the drawing.
    void ShowChanged(const QRectF& drawn);
    QPen BoardPen() const;

    QImage drawing_;
    QPixmap gallows_;
    // The picture at the last ratio it was painted at, other than its own.
    QPixmap scaledGallows_;
    QRect gallowsRect_;
    std::function<QString()> wordsSource_;
    // The words a listening client was last told of.
    QString toldWords_;
    QString figureWords_;
    QObject* figureStandIn_ = nullptr;
    QString announcement_;
    QObject* newsLineStandIn_ = nullptr;
    QObject* announcerStandIn_ = nullptr;
    QColor foreColour_;
    float currentX_ = 0;
    float currentY_ = 0;
};
