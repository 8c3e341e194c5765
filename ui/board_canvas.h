#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include "game/game_view.h"

// picBoard: the board as a widget with kept drawing. Everything is drawn into a backing image
// that every paint shows; Clear fills it with white. Positions are twips.
class BoardCanvas : public QWidget, public BoardSurface {
    Q_OBJECT
public:
    explicit BoardCanvas(QWidget* parent = nullptr);

    // The kept drawing, one pixel per logical pixel of the board's drawing area.
    const QImage& Drawing() const;

    // BoardSurface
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
};
