// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "game/game_view.h"

// A board that draws nothing and only keeps the text position, for laying out a phrase to
// measure it (scaffle-pack) or to time the layout (bench/). Texts are measured by the width
// function given; a line end moves down by lineHeight.
class MeasuringBoard : public BoardSurface {
  public:
    using WidthFunction = std::function<float(std::string_view utf8)>;

    MeasuringBoard(WidthFunction width, float lineHeight)
        : width_(std::move(width)), lineHeight_(lineHeight) {}

    void Clear() override { x_ = y_ = 0; }
    void SetForeColour(PaletteColour) override {}
    float CurrentX() const override { return x_; }
    float CurrentY() const override { return y_; }
    void SetCurrentX(float x) override { x_ = x; }
    void SetCurrentY(float y) override { y_ = y; }
    void Print(std::string_view text) override { x_ += TextWidth(text); }
    void PrintLine(std::string_view) override {
        x_ = 0;
        y_ += lineHeight_;
    }
    float TextWidth(std::string_view text) const override { return width_(text); }
    void Line(float, float, float, float) override {}
    void Circle(float, float, float) override {}
    void PaintGallows(float, float) override {}

  private:
    WidthFunction width_;
    float lineHeight_;
    float x_ = 0;
    float y_ = 0;
};
