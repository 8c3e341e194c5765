// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/board_fit.h"

#include <algorithm>
#include <string>

#include "game/measuring_board.h"
#include "game/phrase_board.h"
#include "phrases/text_encoding.h"

namespace {

// Finds the words of a phrase that run past the right edge of the board, working from a table of
// character widths instead of a real font. WordsThatDoNotFit has LayOutPhrase place the cells on a
// MeasuringBoard, which asks BoardTextWidth for its widths. It then compares each character's
// right edge with the drawing's width.
float Advance(const BoardFontWidths& widths, char c) {
    return widths.advance[static_cast<unsigned char>(c)];
}

bool IsCapitalLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

float BoardTextWidth(const BoardFontWidths& widths, std::string_view cp1252) {
    float width = 0;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp1252[i]);
        width += widths.advance[byte];
        // In "A B" the A adds its kerning before a space and the space adds B's after one. Of two
        // spaces in a row, the first takes only the former.
        if (i + 1 < cp1252.size() && cp1252[i + 1] == ' ')
            width += widths.kernBeforeSpace[byte];
        else if (i + 1 < cp1252.size() && byte == ' ')
            width += widths.kernAfterSpace[static_cast<unsigned char>(cp1252[i + 1])];
    }
    return width;
}

std::vector<WordFit> WordsThatDoNotFit(std::string_view phrase, const BoardFontWidths& widths) {
    // The layout hands UTF-8 to the surface; the table is by Windows-1252 byte, and ASCII is
    // the same in both.
    MeasuringBoard board(
        [&widths](std::string_view utf8) {
            if (std::all_of(utf8.begin(), utf8.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                return BoardTextWidth(widths, utf8);
            const auto cp1252 = Utf8ToCp1252(utf8);
            return BoardTextWidth(widths, cp1252 ? *cp1252 : std::string(utf8));
        },
        widths.lineHeight);
    PhraseCells cells;
    LayOutPhrase(board, phrase, cells);

    std::vector<WordFit> misfits;
    std::size_t start = 0;
    // An empty phrase or a doubled space gives a word of length 0, which has nothing to cut and is
    // not reported.
    while (start <= phrase.size()) {
        std::size_t end = phrase.find(' ', start);
        if (end == std::string_view::npos)
            end = phrase.size();
        WordFit fit{start, end - start};
        for (std::size_t p = start; p < end; ++p) {
            const char c = phrase[p];
            float right = cells.CellX[p] + Advance(widths, c);
            // A hidden letter shows as "_" until it is guessed; then ShowLetter prints it
            // there, "I" a little to the right.
            if (IsCapitalLetter(c)) {
                // The wider state counts. With the cell at 1000, "_" 120 wide and "I" 60, the
                // edges are 1120 and 1100, so 1120 is used.
                right = std::max(cells.CellX[p] + Advance(widths, '_'),
                                 cells.CellX[p] + (c == 'I' ? 40.0f : 0.0f) + Advance(widths, c));
            }
            // An edge exactly at the drawing's width still fits.
            if (right > widths.drawingWidth)
                ++fit.charactersCut;
        }
        if (fit.charactersCut > 0)
            misfits.push_back(fit);
        start = end + 1;
    }
    return misfits;
}
