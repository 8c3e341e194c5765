// SPDX-License-Identifier: MIT
// LayOutPhrase and ShowLetter on any byte string as a phrase, with a recording board.
//
// Input: one byte for the board font's character width (20 + 8 × byte twips, so some words
// are wider than a line), then the phrase.
#include <vector>

#include "game/phrase_board.h"
#include "phrases/text_encoding.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/game/recording_view.h"

namespace {

bool IsCapitalLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// The cell's two characters as printed: a hidden letter shows an underscore.
std::string CellText(char c) {
    const std::string cell{IsCapitalLetter(c) ? '_' : c, ' '};
    return Cp1252ToUtf8(cell);
}

std::vector<std::string_view> Words(std::string_view phrase) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= phrase.size(); ++at) {
        if (at == phrase.size() || phrase[at] == ' ') {
            words.push_back(phrase.substr(start, at - start));
            start = at + 1;
        }
    }
    return words;
}

float WordWidth(const RecordingBoard& board, std::string_view word) {
    std::string display;
    for (const char c : word)
        display += CellText(c);
    return board.Measure(display);
}

// Walks the board's prints along the phrase: each cell printed once, where the cells say, and
// each word either on the line it fits or at the start of the next.
void CheckLayout(const RecordingBoard& board, std::string_view phrase, const PhraseCells& cells) {
    const auto& printed = board.printed;
    std::size_t next = 0;
    std::size_t position = 0;  // 0-based position of the word's first character
    float lineY = kPhraseTop;
    const std::vector<std::string_view> words = Words(phrase);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string_view word = words[k];
        for (std::size_t i = 0; i < word.size(); ++i) {
            Require(next < printed.size(), "every cell is printed");
            const auto& print = printed[next++];
            const std::size_t cell = position + i;
            Require(!print.lineEnd && print.text == CellText(word[i]), "a cell prints its text");
            Require(print.x == cells.CellX[cell] && print.y == cells.CellY[cell],
                    "a cell's recorded position is where it was printed");
            Require(print.y == lineY && print.x >= kPhraseLeft, "a cell is on its word's line");
        }
        position += word.size() + 1;
        if (k + 1 == words.size())
            break;
        Require(next < printed.size(), "words are separated");
        const auto& gap = printed[next++];
        const bool fits = gap.x + WordWidth(board, words[k + 1]) <= kWrapX;
        if (gap.lineEnd) {
            Require(!fits && gap.text.empty(), "a line ends only for a word that does not fit");
            lineY += board.lineHeight;
        } else {
            Require(fits && gap.text == "  ", "a word that fits follows a gap");
        }
    }
    Require(next == printed.size(), "nothing but the cells and the gaps is printed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    CallLog log;
    RecordingBoard board(log);
    board.charWidth = 20.0f + 8.0f * input.Byte();
    const std::string_view phrase = input.Rest();

    PhraseCells cells;
    LayOutPhrase(board, phrase, cells);
    const std::size_t length = phrase.size();
    Require(cells.Revealed.size() == length + 1 && cells.CellX.size() == length + 1 &&
                cells.CellY.size() == length + 1,
            "the cells hold L + 1 entries");
    for (std::size_t p = 1; p <= length; ++p) {
        Require(cells.Revealed[p] == !IsCapitalLetter(phrase[p - 1]),
                "exactly the letters A-Z start hidden");
    }
    CheckLayout(board, phrase, cells);

    // Every position shown as the flow shows a guess, whatever byte it holds.
    for (std::size_t p = 1; p <= length; ++p) {
        const char letter = phrase[p - 1];
        const std::size_t before = board.printed.size();
        ShowLetter(board, cells, p, letter);
        Require(board.printed.size() == before + 1, "a letter is printed once");
        const auto& print = board.printed.back();
        const float x = cells.CellX[p - 1] + (letter == 'I' ? 40.0f : 0.0f);
        Require(print.x == x && print.y == cells.CellY[p - 1] &&
                    print.text == Cp1252ToUtf8(std::string(1, letter)),
                "a letter is printed into its cell");
    }
    return 0;
}
