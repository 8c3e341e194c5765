// SPDX-License-Identifier: MIT
#include "game/board_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/game/game_harness.h"

namespace {

// The facts of a board showing phrase (capitals, Windows-1252) with the letters of found
// shown, as the game lays it out: spaces and everything but A-Z shown from the start.
BoardFacts Board(std::string phrase, std::string_view found, int wrongCount = 0,
                 std::string misses = "", PuzzleOutcome outcome = PuzzleOutcome::Playing,
                 int correctCount = 0, int puzzleNumber = 1) {
    BoardFacts facts;
    facts.hasPuzzle = true;
    facts.puzzleNumber = puzzleNumber;
    facts.category = "Person";
    facts.revealed.assign(phrase.size() + 1, false);
    for (std::size_t p = 1; p <= phrase.size(); ++p) {
        const char c = phrase[p - 1];
        const bool letter = c >= 'A' && c <= 'Z';
        facts.revealed[p] =
            !letter || found.find(c) != std::string_view::npos || outcome != PuzzleOutcome::Playing;
    }
    facts.phrase = std::move(phrase);
    facts.wrongCount = wrongCount;
    facts.misses = std::move(misses);
    facts.outcome = outcome;
    facts.correctCount = correctCount;
    return facts;
}

struct SummaryCase {
    const char* name;
    BoardFacts facts;
    const char* words;
};

void PrintTo(const SummaryCase& row, std::ostream* os) {
    *os << row.name;
}

class BoardSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(BoardSummaryTest, SaysTheBoardInWords) {
    EXPECT_EQ(BoardSummary(GetParam().facts), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardSummaryTest,
    ::testing::Values(
        SummaryCase{"Fresh", Board("JANE DOE", ""),
                    "Person. 2 words, 4 and 3 letters. Word 1: blank, blank, blank, blank. Word 2: "
                    "blank, blank, blank. Misses: 0 of 10. Correct phrases: 0."},
        SummaryCase{"MissesAllOnThisPhrase", Board("JANE DOE", "E", 2, "TS"),
                    "Person. 2 words, 4 and 3 letters. Word 1: blank, blank, blank, E. Word 2: "
                    "blank, blank, E. Misses: 2 of 10 (T, S). Correct phrases: 0."},
        SummaryCase{"MissesCarriedNoneOnThisPhrase", Board("MADRID", "", 4, "", {}, 1),
                    "Person. 1 word, 6 letters. Word 1: blank, blank, blank, blank, blank, blank. "
                    "Misses: 4 of 10 (none on this phrase). Correct phrases: 1."},
        SummaryCase{"MissesCarriedAndOnThisPhrase", Board("CHESS", "S", 6, "AT", {}, 2),
                    "Person. 1 word, 5 letters. Word 1: blank, blank, blank, S, S. Misses: 6 of "
                    "10, 2 on this phrase (A, T). Correct phrases: 2."},
        SummaryCase{"Solved", Board("JANE DOE", "", 1, "X", PuzzleOutcome::Solved, 1),
                    "Solved: JANE DOE. Person. 2 words, 4 and 3 letters. Word 1: J, A, N, E. Word "
                    "2: D, O, E. Misses: 1 of 10 (X). Correct phrases: 1."},
        SummaryCase{"GameOverListsOnlyThisPhrasesMisses",
                    Board("JOHNNY BRAVO", "", 10, "EFGIKLMPQ", PuzzleOutcome::GameOver, 1),
                    "Game over. The phrase was: JOHNNY BRAVO. Person. 2 words, 6 and 5 letters. "
                    "Word 1: J, O, H, N, N, Y. Word 2: B, R, A, V, O. Misses: 10 of 10, 9 on this "
                    "phrase (E, F, G, I, K, L, M, P, Q). Correct phrases: 1."},
        SummaryCase{"Punctuation", Board("IT'S 9-TO-5!", "T"),
                    "Person. 2 words, 3 and 2 letters. Word 1: blank, T, apostrophe, blank. Word "
                    "2: 9, hyphen, T, blank, hyphen, 5, exclamation mark. Misses: 0 of 10. Correct "
                    "phrases: 0."},
        SummaryCase{"AccentedLetters", Board("CAF\xC9 OL\xC9", "C"),
                    "Person. 2 words, 4 and 3 letters. Word 1: C, blank, blank, \u00C9. Word 2: "
                    "blank, blank, \u00C9. Misses: 0 of 10. Correct phrases: 0."},
        SummaryCase{
            "OneLetter", Board("I", ""),
            "Person. 1 word, 1 letter. Word 1: blank. Misses: 0 of 10. Correct phrases: 0."},
        SummaryCase{"ThreeWords", Board("A BIG CAT", "A"),
                    "Person. 3 words, 1, 3 and 3 letters. Word 1: A. Word 2: blank, blank, blank. "
                    "Word 3: blank, A, blank. Misses: 0 of 10. Correct phrases: 0."},
        SummaryCase{"NoPuzzle", BoardFacts{},
                    "No phrase to guess. Misses: 0 of 10. Correct phrases: 0."}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

struct NewsCase {
    const char* name;
    BoardFacts before;
    BoardFacts now;
    const char* news;
};

void PrintTo(const NewsCase& row, std::ostream* os) {
    *os << row.name;
}

class BoardNewsTest : public ::testing::TestWithParam<NewsCase> {};

TEST_P(BoardNewsTest, TellsWhatChangedShortFirst) {
    EXPECT_EQ(BoardNews(GetParam().before, GetParam().now), GetParam().news);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BoardNewsTest,
    ::testing::Values(
        NewsCase{"StartUp", BoardFacts{}, Board("JANE DOE", ""),
                 "Person. 2 words, 4 and 3 letters. Misses: 0 of 10."},
        NewsCase{"HitInBothWords", Board("JANE DOE", ""), Board("JANE DOE", "E"),
                 "E: 2. Word 1: blank, blank, blank, E. Word 2: blank, blank, E."},
        NewsCase{"HitInOneWord", Board("JANE DOE", "E"), Board("JANE DOE", "ED"),
                 "D: 1. Word 2: D, blank, E."},
        NewsCase{"FirstMiss", Board("JANE DOE", "E"), Board("JANE DOE", "E", 1, "T"),
                 "T: not in the phrase. Misses: 1 of 10, rope."},
        NewsCase{"MissAfterCarriedMisses", Board("JANE DOE", "", 4, ""),
                 Board("JANE DOE", "", 5, "T"),
                 "T: not in the phrase. Misses: 5 of 10, right arm."},
        NewsCase{"RepeatedOrIgnoredKey", Board("JANE DOE", "E", 1, "T"),
                 Board("JANE DOE", "E", 1, "T"), ""},
        NewsCase{"Solve", Board("JANE DOE", "JANED"),
                 Board("JANE DOE", "", 0, "", PuzzleOutcome::Solved, 1),
                 "Solved: JANE DOE. Correct phrases: 1."},
        NewsCase{"GameOver", Board("JANE DOE", "E", 9, "BCFGHIKST", {}, 1),
                 Board("JANE DOE", "", 10, "BCFGHIKSTL", PuzzleOutcome::GameOver, 1),
                 "L: not in the phrase. Misses: 10 of 10, mouth. Game over. The phrase was: JANE "
                 "DOE. Correct phrases: 1."},
        NewsCase{"NextPuzzleWithTheSamePhrase",
                 Board("JANE DOE", "", 2, "TS", PuzzleOutcome::Solved, 1, 1),
                 Board("JANE DOE", "", 2, "", {}, 1, 2),
                 "Person. 2 words, 4 and 3 letters. Misses: 2 of 10 (none on this phrase)."},
        NewsCase{"PhraseDataLost", Board("JANE DOE", ""), BoardFacts{},
                 "No phrase to guess. Misses: 0 of 10. Correct phrases: 0."}),
    [](const ::testing::TestParamInfo<NewsCase>& info) { return std::string(info.param.name); });

// Through the game: after MADRID is solved with the misses E, F, N, O, those letters are
// playable again, and hits with them on JOHNNY BRAVO are no misses.
TEST(BoardFactsTest, TheMissesAreThisPhrasesWhileTheCountCarriesOver) {
    GameHarness h;
    h.Start({{"Place", "Madrid"}, {"Person", "Johnny Bravo"}});
    h.Guess("EFNOMADRI");
    BoardFacts facts = h.game.Facts();
    ASSERT_EQ(facts.phrase, "JOHNNY BRAVO");
    EXPECT_EQ(facts.wrongCount, 4);
    EXPECT_EQ(facts.misses, "");
    EXPECT_EQ(facts.puzzleNumber, 2);
    h.Guess("NOZ");
    EXPECT_NE(BoardSummary(h.game.Facts()).find("Misses: 5 of 10, 1 on this phrase (Z)."),
              std::string::npos)
        << BoardSummary(h.game.Facts());
    h.Guess("CDEFG");
    facts = h.game.Facts();
    ASSERT_EQ(facts.outcome, PuzzleOutcome::GameOver);
    EXPECT_EQ(facts.misses, "ZCDEFG");
    EXPECT_NE(BoardSummary(facts).find("Misses: 10 of 10, 6 on this phrase (Z, C, D, E, F, G)."),
              std::string::npos)
        << BoardSummary(facts);
}

}  // namespace
