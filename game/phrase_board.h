// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "game/game_view.h"

// Where the current phrase went on the board. Revealed is indexed by position (1 to L; index 0
// means nothing), CellX and CellY by cell index (position - 1; index L is never written). All
// three hold L + 1 entries.
struct PhraseCells {
    std::vector<bool> Revealed;
    std::vector<float> CellX;
    std::vector<float> CellY;
};

// Lines of the phrase begin at this x; a word that would end beyond kWrapX goes to the next line.
inline constexpr float kPhraseLeft = 200;
inline constexpr float kPhraseTop = 400;
inline constexpr float kWrapX = 4100;

// Prints phrase (capitals, Windows-1252) as two-character cells from (200, 400), wrapping at
// word boundaries, and rebuilds cells: every space and non-letter revealed, every cell's text
// position recorded. Does not clear the board.
void LayOutPhrase(BoardSurface& board, std::string_view phrase, PhraseCells& cells);

// Prints letter (a capital A-Z) into the cell of position p (1 to L) in the board's current
// colour, over the cell's underscore. Changes no state.
void ShowLetter(BoardSurface& board, const PhraseCells& cells, std::size_t p, char letter);
