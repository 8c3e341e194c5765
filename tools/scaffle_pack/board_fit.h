// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// How the board's font measures, in twips, taken from the game's own board canvas when the
// tree is built (ui/generate_board_widths.cpp), so that scaffle-pack measures a phrase as the
// board lays it out without opening a window.
struct BoardFontWidths {
    float drawingWidth;          // the visible width of the board's drawing area
    float lineHeight;            // how far a line end moves down
    float advance[256];          // one character, by its Windows-1252 byte
    float kernBeforeSpace[256];  // what a following space adds to the pair, beyond both
    float kernAfterSpace[256];   // what a preceding space adds to the pair, beyond both
};

// The widths of the board's font; generated at build time.
extern const BoardFontWidths kBoardFontWidths;

// Width of Windows-1252 text as the board measures it. The board only ever measures cells
// ("_ ", "A ") and gaps, so kerning is counted where a space meets a character.
float BoardTextWidth(const BoardFontWidths& widths, std::string_view cp1252);

// A word that does not fit: positions are 0-based into the phrase.
struct WordFit {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t charactersCut = 0;  // characters whose glyph ends past the board's right edge
};

// The words of phrase (capitals, Windows-1252) that run past the board's right edge once laid
// out as the board lays them out, guessed letters included.
std::vector<WordFit> WordsThatDoNotFit(std::string_view phrase, const BoardFontWidths& widths);
