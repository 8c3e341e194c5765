// SPDX-License-Identifier: MIT
#include "game/gallows_figure.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

constexpr float kGallowsX = 4500;
constexpr float kGallowsY = 1000;

struct Stroke {
    enum class Kind { Line, Circle };
    Kind kind;
    // A line from (a, b) to (c, d); a circle with centre (a, b) and radius c.
    float a, b, c, d;
};

constexpr Stroke Line(float x1, float y1, float x2, float y2) {
    return {Stroke::Kind::Line, x1, y1, x2, y2};
}

constexpr Stroke Circle(float x, float y, float radius) {
    return {Stroke::Kind::Circle, x, y, radius, 0};
}

struct Stage {
    std::string_view name;
    int count;
    std::array<Stroke, 3> strokes;
};

// The rope hangs at x = 6000 from just below the beam's underside; the whole figure stays
// between the beam's left end and the post, above the base.
constexpr std::array<Stage, kStageCount> kStages = {{
    {"rope", 1, {Line(6000, 1280, 6000, 1470)}},
    {"head", 1, {Circle(6000, 1600, 130)}},
    {"body", 1, {Line(6000, 1750, 6000, 2130)}},
    {"left arm", 1, {Line(6000, 1790, 5800, 2000)}},
    {"right arm", 1, {Line(6000, 1790, 6200, 2000)}},
    {"left leg", 1, {Line(6000, 2130, 5800, 2500)}},
    {"right leg", 1, {Line(6000, 2130, 6200, 2500)}},
    {"eyes", 2, {Line(5950, 1560, 5960, 1570), Line(6040, 1560, 6050, 1570)}},
    {"nose", 1, {Line(6000, 1590, 6000, 1610)}},
    // The mouth's corners point down.
    {"mouth",
     3,
     {Line(5960, 1670, 5970, 1650), Line(5970, 1650, 6030, 1650), Line(6030, 1650, 6040, 1670)}},
}};

constexpr std::string_view kGameOverText = "Game Over";

}  // namespace

void PaintPlatform(BoardSurface& board) {
    board.PaintGallows(kGallowsX, kGallowsY);
}

void DrawStage(BoardSurface& board, int k) {
    if (k < 0 || k >= kStageCount)
        return;
    const Stage& stage = kStages[static_cast<std::size_t>(k)];
    for (int i = 0; i < stage.count; ++i) {
        const Stroke& stroke = stage.strokes[static_cast<std::size_t>(i)];
        if (stroke.kind == Stroke::Kind::Line)
            board.Line(stroke.a, stroke.b, stroke.c, stroke.d);
        else
            board.Circle(stroke.a, stroke.b, stroke.c);
    }
}

std::string FigureDescription(int partsDrawn) {
    const int parts = std::clamp(partsDrawn, 0, kStageCount);
    std::string text =
        "gallows, " + std::to_string(parts) + " of " + std::to_string(kStageCount) + " parts drawn";
    for (int k = 0; k < parts; ++k) {
        text += k == 0 ? ": " : ", ";
        text += kStages[static_cast<std::size_t>(k)].name;
    }
    return text;
}

std::string_view StageName(int k) {
    if (k < 0 || k >= kStageCount)
        return std::string_view();
    return kStages[static_cast<std::size_t>(k)].name;
}

void StartGameOverText(GameView& view) {
    view.SetCategoryCaption("");
    view.SetCategoryColour(PaletteColour::DarkRed);
    view.StartGameOverTimer();
}

void AdvanceGameOverText(GameView& view, std::int16_t& GameOverStep) {
    const auto length = static_cast<std::int16_t>(kGameOverText.size());
    // A tick that comes after the last one keeps the whole text rather than counting on.
    GameOverStep = std::min<std::int16_t>(static_cast<std::int16_t>(GameOverStep + 1), length);
    view.SetCategoryCaption(
        kGameOverText.substr(0, static_cast<std::size_t>(std::max<std::int16_t>(GameOverStep, 0))));
    if (GameOverStep == length)
        view.StopGameOverTimer();
}
