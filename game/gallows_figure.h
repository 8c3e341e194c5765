// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/game_view.h"

// The figure has ten stages, 0 to 9; stage 9 completes it.
inline constexpr int kStageCount = 10;

// Paints the gallows picture with its top-left corner at (4500, 1000); the figure's coordinates
// are fixed to that placement.
void PaintPlatform(BoardSurface& board);

// Draws the strokes of stage k (0 to 9) in the board's current colour; any other k draws
// nothing.
void DrawStage(BoardSurface& board, int k);

// The gallows and the first partsDrawn stages (clamped to 0 to 10) in words, for example
// "gallows, 2 of 10 parts drawn: rope, head".
std::string FigureDescription(int partsDrawn);

// The name of the part stage k (0 to 9) draws, such as "rope"; empty for any other k.
std::string_view StageName(int k);

// Empties the category line, turns it dark red and starts tmrGameOver; returns at once.
void StartGameOverText(GameView& view);

// One tick of tmrGameOver: shows one more letter of "Game Over" in the category line and stops
// the timer once all nine are shown.
void AdvanceGameOverText(GameView& view, std::int16_t& GameOverStep);
