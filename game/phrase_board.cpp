// SPDX-License-Identifier: MIT
#include "game/phrase_board.h"

#include <string>

#include "phrases/text_encoding.h"

namespace {

bool IsCapitalLetter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 'A' && code <= 'Z';
}

// The surface takes UTF-8; ASCII needs no conversion, which spares the common case a round trip.
std::string ForSurface(std::string_view cp1252) {
    for (const char c : cp1252) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return Cp1252ToUtf8(cp1252);
    }
    return std::string(cp1252);
}

// One display string per word, the words cut at every space: each cell is the character (or
// "_" for a hidden letter) and a space.
std::vector<std::string> BuildDisplayStrings(std::string_view phrase, PhraseCells& cells) {
    std::vector<std::string> words(1);
    for (std::size_t p = 1; p <= phrase.size(); ++p) {
        const char c = phrase[p - 1];
        if (c == ' ') {
            words.emplace_back();
            cells.Revealed[p] = true;
        } else if (!IsCapitalLetter(c)) {
            words.back() += c;
            words.back() += ' ';
            cells.Revealed[p] = true;
        } else {
            words.back() += "_ ";
        }
    }
    return words;
}

}  // namespace

void LayOutPhrase(BoardSurface& board, std::string_view phrase, PhraseCells& cells) {
    const std::size_t length = phrase.size();
    cells.Revealed.assign(length + 1, false);
    board.SetCurrentX(kPhraseLeft);
    board.SetCurrentY(kPhraseTop);
    cells.CellX.assign(length + 1, 0.0f);
    cells.CellY.assign(length + 1, 0.0f);

    const std::vector<std::string> words = BuildDisplayStrings(phrase, cells);

    std::size_t c = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& display = words[k];
        for (std::size_t i = 0; i < display.size(); i += 2) {
            cells.CellX[c] = board.CurrentX();
            cells.CellY[c] = board.CurrentY();
            ++c;
            board.Print(ForSurface(std::string_view(display).substr(i, 2)));
        }
        ++c;  // the space that ended the word
        if (k + 1 < words.size()) {
            // The gap before the next word is not part of the measure.
            if (board.CurrentX() + board.TextWidth(ForSurface(words[k + 1])) > kWrapX) {
                board.PrintLine("");
                board.SetCurrentX(kPhraseLeft);
            } else {
                board.Print("  ");
            }
        }
    }
}

void ShowLetter(BoardSurface& board, const PhraseCells& cells, std::size_t p, char letter) {
    board.SetCurrentX(cells.CellX[p - 1]);
    board.SetCurrentY(cells.CellY[p - 1]);
    // The narrow "I" would otherwise sit at the left edge of its underscore.
    if (letter == 'I')
        board.SetCurrentX(board.CurrentX() + 40);
    board.PrintLine(ForSurface(std::string_view(&letter, 1)));
}
