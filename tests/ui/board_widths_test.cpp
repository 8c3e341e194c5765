// SPDX-License-Identifier: MIT
// The width table that scaffle-pack measures with must agree with the board canvas itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/phrase_board.h"
#include "phrases/text_encoding.h"
#include "tests/support/data_files.h"
#include "tools/scaffle_pack/board_fit.h"
#include "tools/scaffle_pack/source_text.h"
#include "ui/board_canvas.h"

namespace {

// A thirtieth of a pixel: float sums in another order.
constexpr float kTolerance = 0.5f;

// Each word of phrase as LayOutPhrase shows it: "_ " per letter, "c " per other character.
std::vector<std::string> DisplayStrings(std::string_view upper) {
    // Starting with one empty word keeps back() valid for the first character. Two spaces in a
    // row, or an empty phrase, give an empty word.
    std::vector<std::string> words(1);
    for (const char c : upper) {
        if (c == ' ') {
            words.emplace_back();
        } else {
            // Accented capitals fall outside A to Z and stand as themselves. "2001: A" gives "2 0
            // 0 1 : " and "_ ".
            words.back() += (c >= 'A' && c <= 'Z') ? '_' : c;
            words.back() += ' ';
        }
    }
    return words;
}

TEST(BoardWidthsTest, TableMeasuresShippedWordsLikeCanvas) {
    BoardCanvas canvas;
    int measured = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SCAFFLE_PHRASE_SOURCES)) {
        if (entry.path().filename() == "categories.txt")
            continue;
        for (const auto& line : ReadSourceLines(ReadBytes(entry.path().string()))) {
            const auto cp1252 = Utf8ToCp1252(line.text);
            // The assertion ends the test before the empty optional would be dereferenced below.
            ASSERT_TRUE(cp1252) << line.text;
            for (const auto& word : DisplayStrings(Cp1252ToUpper(*cp1252))) {
                // The table is asked with the CP1252 bytes, while the canvas takes UTF-8, so the
                // word is converted back for that side only.
                EXPECT_NEAR(BoardTextWidth(kBoardFontWidths, word),
                            canvas.TextWidth(Cp1252ToUtf8(word)), kTolerance)
                    << entry.path().filename() << ":" << line.number << " \"" << word << "\"";
                ++measured;
            }
        }
    }
    // Without this count, an empty or wrong source folder would let the test pass with nothing
    // compared.
    EXPECT_GT(measured, 1000);
}

TEST(BoardWidthsTest, TableHoldsDrawingWidthAndLineHeight) {
    BoardCanvas canvas;
    // Drawing() is in pixels and the table in twips, 15 to the pixel: 531 pixels make 7965.
    EXPECT_FLOAT_EQ(kBoardFontWidths.drawingWidth, canvas.Drawing().width() * 15.0f);
    canvas.SetCurrentY(0);
    canvas.PrintLine("");
    EXPECT_NEAR(kBoardFontWidths.lineHeight, canvas.CurrentY(), 0.01f);
}

// How many characters of the longest word end past the drawing's right edge, laid out on the
// real canvas, with every letter guessed.
std::size_t CutOnTheCanvas(BoardCanvas& canvas, const std::string& phrase) {
    PhraseCells cells;
    canvas.Clear();
    // Fills CellX with the left edge of each character, indexed by its position in the phrase,
    // which the loop below relies on.
    LayOutPhrase(canvas, phrase, cells);
    const float edge = canvas.Drawing().width() * 15.0f;
    std::size_t cut = 0;
    for (std::size_t p = 0; p < phrase.size(); ++p) {
        if (phrase[p] == ' ')
            continue;
        const std::string glyph(1, phrase[p]);
        float right = cells.CellX[p] + canvas.TextWidth(glyph);
        if (phrase[p] >= 'A' && phrase[p] <= 'Z') {
            right = std::max(
                cells.CellX[p] + canvas.TextWidth("_"),
                cells.CellX[p] + (phrase[p] == 'I' ? 40.0f : 0.0f) + canvas.TextWidth(glyph));
        }
        // Adds one for a character that ends beyond the edge; one that ends exactly on it still
        // fits.
        cut += right > edge;
    }
    return cut;
}

TEST(BoardWidthsTest, WordsPastTheRightEdgeMatchTheCanvas) {
    BoardCanvas canvas;
    for (const std::string& phrase : std::vector<std::string>{
             "SUPERCALIFRAGILISTICEXPIALIDOCIOUS", "THE SUPERCALIFRAGILISTICEXPIALIDOCIOUSNESS",
             std::string(30, 'W'), std::string(40, 'I'), "A " + std::string(33, 'M') + " B",
             "ALBERT EINSTEIN", "2001: A SPACE ODYSSEY"}) {
        // The canvas count runs over the whole phrase, so the cuts of all reported words are
        // summed. A phrase that fits reports none and must give 0.
        std::size_t cut = 0;
        for (const auto& word : WordsThatDoNotFit(phrase, kBoardFontWidths))
            cut += word.charactersCut;
        EXPECT_EQ(cut, CutOnTheCanvas(canvas, phrase)) << phrase;
    }
}

}  // namespace
