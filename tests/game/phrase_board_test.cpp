// SPDX-License-Identifier: MIT
#include "game/phrase_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/recording_view.h"

namespace {

// Builds the expected print of a run of hidden letters: two characters per cell, so Blanks(3) is
// "_ _ _ ", trailing space included.
std::string Blanks(int count) {
    std::string blanks;
    for (int i = 0; i < count; ++i)
        blanks += "_ ";
    return blanks;
}

// The board as lines of printed text; a line end starts the next line.
std::vector<std::string> PrintedLines(const RecordingBoard& board) {
    // Starts with one open line, so lines.back() is valid before anything has been printed.
    std::vector<std::string> lines(1);
    for (const auto& printed : board.printed) {
        lines.back() += printed.text;
        if (printed.lineEnd)
            lines.emplace_back();
    }
    // Drops the line left open at the end when nothing was printed on it. An empty board therefore
    // gives no lines at all, as the EmptyPhrase case expects, while an empty line in the middle is
    // kept.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// One phrase with its expected board. The widths are per printed character, and a cell is a
// character plus a space, so at the default 100 a cell takes 200 twips.
struct LayoutCase {
    const char* name;
    std::string phrase;  // capitals, Windows-1252
    std::vector<std::string> lines;
    // One mark per position: '+' revealed from the start, '-' hidden.
    std::string revealed;
    float charWidth = 100;
    float dotWidth = 0;  // 0: as any other character
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. A failure then shows the case name instead of a dump of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class Layout : public testing::TestWithParam<LayoutCase> {
  protected:
    // Declared before board_, which is constructed from it and records its calls there.
    CallLog log_;
    RecordingBoard board_{log_};
    PhraseCells cells_;

    void LayOut() {
        const LayoutCase& c = GetParam();
        // The widths must be in place before LayOutPhrase runs, because the wrapping depends on
        // what the board measures.
        board_.charWidth = c.charWidth;
        if (c.dotWidth > 0)
            board_.widths["."] = c.dotWidth;
        LayOutPhrase(board_, c.phrase, cells_);
    }
};

TEST_P(Layout, PrintsCellsAsLines) {
    LayOut();
    EXPECT_EQ(PrintedLines(board_), GetParam().lines);
}

TEST_P(Layout, RevealsNonLetters) {
    LayOut();
    const LayoutCase& c = GetParam();
    // Revealed is indexed by position from 1, so it has one element more than the phrase; slot 0
    // belongs to no character and stays false.
    ASSERT_EQ(cells_.Revealed.size(), c.phrase.size() + 1);
    EXPECT_FALSE(cells_.Revealed[0]);
    std::string marks;
    for (std::size_t p = 1; p < cells_.Revealed.size(); ++p)
        marks += cells_.Revealed[p] ? '+' : '-';
    EXPECT_EQ(marks, c.revealed);
}

// Each cell is recorded where its text was printed, at cell index position - 1; the expected
// place follows from the expected lines and the fake font's widths.
TEST_P(Layout, RecordsCellPlaces) {
    LayOut();
    const LayoutCase& c = GetParam();
    ASSERT_EQ(cells_.CellX.size(), c.phrase.size() + 1);
    ASSERT_EQ(cells_.CellY.size(), c.phrase.size() + 1);

    // Expected print position of one visible cell, in twips.
    struct Place {
        float x, y;
    };
    std::vector<Place> places;
    for (std::size_t row = 0; row < c.lines.size(); ++row) {
        // Split by UTF-8 character, not by byte: an accented capital takes two bytes but is one
        // character of its cell.
        const std::vector<std::string> characters = Utf8Characters(c.lines[row]);
        std::string before;
        // Steps over pairs, a cell's character and its space. A pair that starts with a space is a
        // word gap: it gets no place but still adds its width. In "IT'S ME" ten characters precede
        // the M, so its x is 200 + 10 * 100 = 1200.
        for (std::size_t i = 0; i + 1 < characters.size(); i += 2) {
            if (characters[i] != " ")
                places.push_back({kPhraseLeft + board_.Measure(before),
                                  kPhraseTop + board_.lineHeight * static_cast<float>(row)});
            before += characters[i] + characters[i + 1];
        }
    }

    std::size_t next = 0;
    for (std::size_t p = 1; p <= c.phrase.size(); ++p) {
        // A space has an entry in the cell arrays, but no cell is printed for it, so its entry is
        // not compared and next stays put.
        if (c.phrase[p - 1] == ' ')
            continue;
        // Stops the test before places is read past its end, should the expected lines hold fewer
        // cells than the phrase.
        ASSERT_LT(next, places.size()) << "position " << p;
        EXPECT_EQ(cells_.CellX[p - 1], places[next].x) << "position " << p;
        EXPECT_EQ(cells_.CellY[p - 1], places[next].y) << "position " << p;
        ++next;
    }
    // Catches the opposite mismatch: expected lines with more cells than the phrase has characters
    // other than spaces.
    EXPECT_EQ(next, places.size());
}

// From the left edge at 200 it ends at 4200, past the 4100 limit even on a line of its own, yet it
// is not split.
const std::string kWideWord = "ABCDEFGHIJKLMNOPQRST";  // 20 cells: 4000 twips
// 19 words of five characters with their space, plus a last word of five, make 100. Four words fit
// on a line: the fourth starts from 3000 and reaches 3800, a fifth would reach 4000 + 800. The
// longer last word still fits, at 3000 + 1000 = 4000.
const std::string kHundred = [] {
    std::string phrase;
    for (int i = 0; i < 19; ++i)
        phrase += "WORD ";
    return phrase + "WORDS";
}();
const std::string kFourWords = "_ _ _ _   _ _ _ _   _ _ _ _   _ _ _ _ ";
// At 50 twips a character: the first word ends at 2200, the second is 19 cells, 1900 twips.
const std::string kNearWrap = kWideWord + " " + kWideWord.substr(0, 18) + ".";

INSTANTIATE_TEST_SUITE_P(
    Phrases, Layout,
    testing::Values(LayoutCase{"OneLetter", "A", {"_ "}, "-"},
                    LayoutCase{"ItsMe", "IT'S ME", {"_ _ ' _   _ _ "}, "--+-+--"},
                    LayoutCase{"DigitsAndMarks", "R2-D2!", {"_ 2 - _ 2 ! "}, "-++-++"},
                    LayoutCase{"AccentedCapital", "CAF\xC9", {"_ _ _ \xC3\x89 "}, "---+"},
                    LayoutCase{"TwoSpacesInARow", "AB  CD", {"_ _     _ _ "}, "--++--"},
                    LayoutCase{"WideWordStandsAlone",
                               "A " + kWideWord + " B",
                               {"_ ", Blanks(20), "_ "},
                               "-+" + std::string(20, '-') + "+-"},
                    LayoutCase{"WideFirstWord",
                               kWideWord + " A",
                               {Blanks(20), "_ "},
                               std::string(20, '-') + "+-"},
                    LayoutCase{"EmptyWordFitsTo4100",
                               kWideWord + "  A",
                               {Blanks(20), "  _ "},
                               std::string(20, '-') + "++-"},
                    LayoutCase{"HundredCharacters",
                               kHundred,
                               {kFourWords, kFourWords, kFourWords, kFourWords,
                                "_ _ _ _   _ _ _ _   _ _ _ _   _ _ _ _ _ "},
                               [] {
                                   // The space after each of the first 19 words counts as a
                                   // position revealed from the start.
                                   std::string marks;
                                   for (int i = 0; i < 19; ++i)
                                       marks += "----+";
                                   return marks + "-----";
                               }()},
                    LayoutCase{"EmptyPhrase", "", {}, ""},
                    LayoutCase{"EndingAt4100Stays",
                               kNearWrap,
                               {Blanks(20) + "  " + Blanks(18) + ". "},
                               std::string(20, '-') + "+" + std::string(18, '-') + "+",
                               50},
                    LayoutCase{"OneTwipMoreWraps",
                               kNearWrap,
                               {Blanks(20), Blanks(18) + ". "},
                               std::string(20, '-') + "+" + std::string(18, '-') + "+",
                               50,
                               51}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(LayOutPhraseCallsTest, OneLetterIsOneCellAtTheStart) {
    CallLog log;
    RecordingBoard board(log);
    PhraseCells cells;
    LayOutPhrase(board, "A", cells);
    EXPECT_EQ(log, (CallLog{"SetCurrentX(200)", "SetCurrentY(400)", "Print(\"_ \")"}));
    // The cell arrays count from 0, unlike Revealed: position 1 is stored at index 0.
    EXPECT_EQ(cells.CellX[0], 200);
    EXPECT_EQ(cells.CellY[0], 400);
}

TEST(LayOutPhraseCallsTest, EmptyPhraseOnlySetsThePosition) {
    CallLog log;
    RecordingBoard board(log);
    PhraseCells cells;
    LayOutPhrase(board, "", cells);
    EXPECT_EQ(log, (CallLog{"SetCurrentX(200)", "SetCurrentY(400)"}));
    // The arrays are sized to the phrase length plus one even when there is nothing to lay out.
    EXPECT_EQ(cells.Revealed.size(), 1u);
    EXPECT_EQ(cells.CellX.size(), 1u);
    EXPECT_EQ(cells.CellY.size(), 1u);
}

// The next word is measured whole, without the gap; a wrap is a bare line end and a return to
// the left edge.
TEST(LayOutPhraseCallsTest, WrapMeasuresNextWordThenNewLine) {
    CallLog log;
    RecordingBoard board(log);
    PhraseCells cells;
    LayOutPhrase(board, "ABCDEFGHIJKLMNOPQR ST U", cells);
    // The 18 cells end at 200 + 3600 = 3800. "ST" would reach 4200 and wraps, with no gap printed;
    // "U" then goes from 600 to 800 and stays, so its gap is printed.
    CallLog expected = {"SetCurrentX(200)", "SetCurrentY(400)"};
    for (int i = 0; i < 18; ++i)
        expected.push_back("Print(\"_ \")");
    expected.insert(expected.end(),
                    {"TextWidth(\"_ _ \")", "PrintLine(\"\")", "SetCurrentX(200)", "Print(\"_ \")",
                     "Print(\"_ \")", "TextWidth(\"_ \")", "Print(\"  \")", "Print(\"_ \")"});
    EXPECT_EQ(log, expected);
}

TEST(LayOutPhraseCallsTest, SurfaceTextIsUtf8) {
    CallLog log;
    RecordingBoard board(log);
    PhraseCells cells;
    // The accented letters are shown at once, converted from one Windows-1252 byte to two UTF-8
    // bytes, while the T between them stays a blank.
    LayOutPhrase(board, "A \xC9T\xC9", cells);  // A ÉTÉ
    EXPECT_EQ(log, (CallLog{"SetCurrentX(200)", "SetCurrentY(400)", "Print(\"_ \")",
                            "TextWidth(\"\xC3\x89 _ \xC3\x89 \")", "Print(\"  \")",
                            "Print(\"\xC3\x89 \")", "Print(\"_ \")", "Print(\"\xC3\x89 \")"}));
}

// The position counts from 1 and includes spaces, so the second word of the test phrase starts at
// 22.
struct ShowLetterCase {
    const char* name;
    std::size_t position;
    char letter;
    CallLog calls;
};

void PrintTo(const ShowLetterCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowLetterTest : public testing::TestWithParam<ShowLetterCase> {};

// "ABCDEFGHIJKLMNOPQRST IJ": the second word stands on the second line.
TEST_P(ShowLetterTest, PrintsLineInCell) {
    CallLog log;
    RecordingBoard board(log);
    PhraseCells cells;
    LayOutPhrase(board, "ABCDEFGHIJKLMNOPQRST IJ", cells);
    // Drops the calls of the layout, so the comparison covers just those of ShowLetter. The board
    // keeps writing to this same log.
    log.clear();
    ShowLetter(board, cells, GetParam().position, GetParam().letter);
    EXPECT_EQ(log, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ShowLetterTest,
    testing::Values(
        ShowLetterCase{
            "FirstCell", 1, 'A', {"SetCurrentX(200)", "SetCurrentY(400)", "PrintLine(\"A\")"}},
        ShowLetterCase{
            "IFortyTwipsIn",
            9,
            'I',
            {"SetCurrentX(1800)", "SetCurrentY(400)", "SetCurrentX(1840)", "PrintLine(\"I\")"}},
        ShowLetterCase{
            "JAtCellStart", 10, 'J', {"SetCurrentX(2000)", "SetCurrentY(400)", "PrintLine(\"J\")"}},
        ShowLetterCase{
            "IOnSecondLine",
            22,
            'I',
            {"SetCurrentX(200)", "SetCurrentY(760)", "SetCurrentX(240)", "PrintLine(\"I\")"}},
        ShowLetterCase{"JOnSecondLine",
                       23,
                       'J',
                       {"SetCurrentX(400)", "SetCurrentY(760)", "PrintLine(\"J\")"}}),
    [](const testing::TestParamInfo<ShowLetterCase>& info) {
        // GoogleTest makes this part of the test name, so case names must be unique and hold no
        // spaces or punctuation.
        return std::string(info.param.name);
    });

}  // namespace
