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
                 int correctCount = 0, int puzzleNumber = 1, std::string category = "Person") {
    BoardFacts facts;
    facts.hasPuzzle = true;
    facts.puzzleNumber = puzzleNumber;
    facts.category = std::move(category);
    // Positions count from 1, so there is one flag more than there are characters and flag 0 stays
    // false. JANE DOE gets nine flags for eight characters.
    facts.revealed.assign(phrase.size() + 1, false);
    for (std::size_t p = 1; p <= phrase.size(); ++p) {
        const char c = phrase[p - 1];
        // Only the bytes A to Z can be hidden. An accented capital such as the byte C9 falls
        // outside that range and counts as shown from the start, just like a space, a digit or a
        // hyphen.
        const bool letter = c >= 'A' && c <= 'Z';
        // With found "E", JANE DOE shows positions 4 and 8 for the letter and 5 for the space. Any
        // outcome but Playing shows every position, which is why the solved and game-over rows can
        // pass an empty found.
        facts.revealed[p] =
            !letter || found.find(c) != std::string_view::npos || outcome != PuzzleOutcome::Playing;
    }
    // The phrase is moved only after the loop above has finished reading it.
    facts.phrase = std::move(phrase);
    facts.wrongCount = wrongCount;
    facts.misses = std::move(misses);
    // Rows that give {} for the outcome get the enumerator with value zero, and they expect the
    // words of a game still being played.
    facts.outcome = outcome;
    facts.correctCount = correctCount;
    return facts;
}

// Ten words, with THE three times, E in seven words and a colon attached to the fourth, so a
// single phrase exercises grouped word numbers, punctuation and the length limits.
constexpr const char* kPirates = "PIRATES OF THE CARIBBEAN: THE CURSE OF THE BLACK PEARL";

// One row: a board and the exact text expected for it. The name becomes part of the test's name,
// so it must be unique within the table and hold only letters and digits.
struct SummaryCase {
    const char* name;
    BoardFacts facts;
    const char* words;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SummaryCase. It makes a failing row print its name instead of the raw bytes of the struct.
void PrintTo(const SummaryCase& row, std::ostream* os) {
    *os << row.name;
}

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, SaysTheBoard) {
    EXPECT_EQ(BoardSummary(GetParam().facts), GetParam().words);
}

// With no letter found, the words are told by their lengths together. Once one is found, each word
// with something shown is spelled, runs of blanks are counted, and an untouched word keeps its
// length: JANE DOE with A, J and N gives "J, A, N, blank. 3 letters." A finished board goes back
// to lengths, since its phrase is said first. Found letters are listed alphabetically, misses in
// the order given. "On this phrase" appears only when this phrase has misses and the total is
// larger, as with 6 misses of which A and T are 2.
INSTANTIATE_TEST_SUITE_P(
    Boards, Summary,
    ::testing::Values(
        SummaryCase{"FreshByLengths", Board("JANE DOE", ""),
                    "Person. 2 words, 4 and 3 letters. Misses 0 of 10. Correct phrases 0."},
        SummaryCase{"RunsOfBlanksCounted", Board("JANE DOE", "E", 2, "TS"),
                    "Person. 2 words. 3 blanks, E. 2 blanks, E. Found E. Misses 2 of 10, T, S. "
                    "Correct phrases 0."},
        SummaryCase{"MissesCarriedNoneOnPhrase", Board("MADRID", "", 4, "", {}, 1),
                    "Person. 1 word, 6 letters. Misses 4 of 10. Correct phrases 1."},
        SummaryCase{"MissesCarriedAndOnPhrase", Board("CHESS", "S", 6, "AT", {}, 2),
                    "Person. 1 word. 3 blanks, S, S. Found S. Misses 6 of 10, 2 on this phrase, "
                    "A, T. Correct phrases 2."},
        SummaryCase{"WholeWordSaidAsAWord", Board("A BIG CAT", "AIG"),
                    "Person. 3 words. A. blank, I, G. blank, A, blank. Found A, G, I. Misses 0 of "
                    "10. Correct phrases 0."},
        SummaryCase{"UntouchedBesideShownWords", Board("JANE DOE", "AJN"),
                    "Person. 2 words. J, A, N, blank. 3 letters. Found A, J, N. Misses 0 of 10. "
                    "Correct phrases 0."},
        SummaryCase{"Solved", Board("JANE DOE", "", 1, "X", PuzzleOutcome::Solved, 1),
                    "Solved, JANE DOE. Person. 2 words, 4 and 3 letters. Misses 1 of 10, X. "
                    "Correct phrases 1."},
        SummaryCase{"GameOverListsPhraseMisses",
                    Board("JOHNNY BRAVO", "", 10, "EFGIKLMPQ", PuzzleOutcome::GameOver, 1),
                    "Game over. The phrase was JOHNNY BRAVO. Person. 2 words, 6 and 5 letters. "
                    "Misses 10 of 10, 9 on this phrase, E, F, G, I, K, L, M, P, Q. Correct "
                    "phrases 1."},
        SummaryCase{"PunctuationNamed", Board("IT'S 9-TO-5!", "T"),
                    "Person. 2 words. blank, T, apostrophe, blank. 9, hyphen, T, blank, hyphen, "
                    "5, exclamation mark. Found T. Misses 0 of 10. Correct phrases 0."},
        SummaryCase{"AccentedLetters", Board("CAF\xC9 OL\xC9", "C"),
                    "Person. 2 words. C, 2 blanks, \u00C9. 2 blanks, \u00C9. Found C. Misses 0 of "
                    "10. Correct phrases 0."},
        SummaryCase{"OneLetter", Board("I", ""),
                    "Person. 1 word, 1 letter. Misses 0 of 10. Correct phrases 0."},
        SummaryCase{"AmpersandIsNotAWord", Board("WALLACE & GROMIT", ""),
                    "Person. 2 words, 7 and 6 letters. Misses 0 of 10. Correct phrases 0."},
        SummaryCase{"AmpersandSaidInThePattern", Board("WALLACE & GROMIT", "A"),
                    "Person. 2 words. blank, A, 2 blanks, A, 2 blanks. and. 6 letters. Found A. "
                    "Misses 0 of 10. Correct phrases 0."},
        SummaryCase{"PlusSaidInThePattern", Board("SALT + PEPPER", "P"),
                    "Person. 2 words. 4 letters. plus. P, blank, P, P, 2 blanks. Found P. "
                    "Misses 0 of 10. Correct phrases 0."},
        SummaryCase{"LongTitleFresh", Board(kPirates, ""),
                    "Person. 10 words, 7, 2, 3, 9, 3, 5, 2, 3, 5 and 5 letters. Misses 0 of 10. "
                    "Correct phrases 0."},
        SummaryCase{"LongTitleAfterE", Board(kPirates, "E", 1, "Z"),
                    "Person. 10 words. 5 blanks, E, blank. 2 letters. 2 blanks, E. 6 blanks, E, "
                    "2 blanks, colon. 2 blanks, E. 4 blanks, E. 2 letters. 2 blanks, E. 5 "
                    "letters. blank, E, 3 blanks. Found E. Misses 1 of 10, Z. Correct phrases 0."},
        SummaryCase{"GameOverColonIsAPause",
                    Board(kPirates, "", 10, "DGJMQVWXYZ", PuzzleOutcome::GameOver, 0),
                    "Game over. The phrase was PIRATES OF THE CARIBBEAN, THE CURSE OF THE BLACK "
                    "PEARL. Person. 10 words, 7, 2, 3, 9, 3, 5, 2, 3, 5 and 5 letters. Misses 10 "
                    "of 10, D, G, J, M, Q, V, W, X, Y, Z. Correct phrases 0."},
        SummaryCase{"CategoryWithMarks",
                    Board("JANE DOE", "", 0, "", {}, 0, 1, "Films (1990s): A-Z"),
                    "Films, 1990s, A-Z. 2 words, 4 and 3 letters. Misses 0 of 10. Correct phrases "
                    "0."},
        SummaryCase{"NoPuzzle", BoardFacts{},
                    "No phrase to guess. Misses 0 of 10. Correct phrases 0."}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

// A step from one board to the next, with what the player may not have heard yet. In unheard, the
// flag says that earlier lines may have been cut short and the string holds the missed letters at
// stake; the rows expect the letters to be repeated only when the flag is true.
struct NewsCase {
    const char* name;
    BoardFacts before;
    BoardFacts now;
    UnheardNews unheard;
    const char* news;
};

void PrintTo(const NewsCase& row, std::ostream* os) {
    *os << row.name;
}

class News : public ::testing::TestWithParam<NewsCase> {};

// Both boards are built separately, so the news has to come from comparing them and not from any
// memory of earlier calls.
TEST_P(News, TellsShortFirst) {
    EXPECT_EQ(BoardNews(GetParam().before, GetParam().now, GetParam().unheard), GetParam().news);
}

// The number after a hit letter counts its places, not its words: E in JANE DOE is "E, 2." A
// changed puzzleNumber announces a new puzzle even when the phrase is the same, and drops unheard
// misses from the old one. Letters shown by a game over are not hits, so two identical finished
// boards give an empty string. When a last miss ends the game, the miss comes first and then the
// phrase. Words with the same pattern share one description, as words 3, 5 and 8 do for THE in the
// long title.
INSTANTIATE_TEST_SUITE_P(
    Change, News,
    ::testing::Values(
        NewsCase{"StartUp",
                 BoardFacts{},
                 Board("JANE DOE", ""),
                 {},
                 "Person. 2 words, 4 and 3 letters. Misses 0 of 10."},
        NewsCase{"HitInBothWords",
                 Board("JANE DOE", ""),
                 Board("JANE DOE", "E"),
                 {},
                 "E, 2. Word 1, 3 blanks, E. Word 2, 2 blanks, E."},
        NewsCase{"HitInOneWord",
                 Board("JANE DOE", "E"),
                 Board("JANE DOE", "ED"),
                 {},
                 "D, 1. Word 2, D, blank, E."},
        NewsCase{"HitThatFillsAWord",
                 Board("JANE DOE", "EDO"),
                 Board("JANE DOE", "EDOA"),
                 {},
                 "A, 1. Word 1, blank, A, blank, E."},
        NewsCase{"FirstMiss",
                 Board("JANE DOE", "E"),
                 Board("JANE DOE", "E", 1, "T"),
                 {},
                 "T, not in the phrase. Misses 1 of 10, rope."},
        NewsCase{"MissAfterCarriedMisses",
                 Board("JANE DOE", "", 4, ""),
                 Board("JANE DOE", "", 5, "T"),
                 {},
                 "T, not in the phrase. Misses 5 of 10, right arm."},
        NewsCase{"RepeatedOrIgnoredKey",
                 Board("JANE DOE", "E", 1, "T"),
                 Board("JANE DOE", "E", 1, "T"),
                 {},
                 ""},
        NewsCase{"Solve",
                 Board("JANE DOE", "JANED"),
                 Board("JANE DOE", "", 0, "", PuzzleOutcome::Solved, 1),
                 {},
                 "Solved, JANE DOE. Correct phrases 1."},
        NewsCase{"GameOver",
                 Board("JANE DOE", "E", 9, "BCFGHIKST", {}, 1),
                 Board("JANE DOE", "", 10, "BCFGHIKSTL", PuzzleOutcome::GameOver, 1),
                 {},
                 "L, not in the phrase. Misses 10 of 10, mouth. Game over. The phrase was JANE "
                 "DOE. Correct phrases 1."},
        NewsCase{"GameOverRevealIsNoHit",
                 Board("JANE DOE", "", 10, "BCFGHIKSTL", PuzzleOutcome::GameOver, 1),
                 Board("JANE DOE", "", 10, "BCFGHIKSTL", PuzzleOutcome::GameOver, 1),
                 {},
                 ""},
        NewsCase{"NextPuzzleSamePhrase",
                 Board("JANE DOE", "", 2, "TS", PuzzleOutcome::Solved, 1, 1),
                 Board("JANE DOE", "", 2, "", {}, 1, 2),
                 {},
                 "Person. 2 words, 4 and 3 letters. Misses 2 of 10."},
        NewsCase{"PhraseDataLost",
                 Board("JANE DOE", ""),
                 BoardFacts{},
                 {},
                 "No phrase to guess. Misses 0 of 10. Correct phrases 0."},
        NewsCase{"LongTitleStart",
                 BoardFacts{},
                 Board(kPirates, ""),
                 {},
                 "Person. 10 words, 7, 2, 3, 9, 3, 5, 2, 3, 5 and 5 letters. Misses 0 of 10."},
        NewsCase{"LongTitleHitGroupsWords",
                 Board(kPirates, ""),
                 Board(kPirates, "E"),
                 {},
                 "E, 7. Word 1, 5 blanks, E, blank. Words 3, 5 and 8, 2 blanks, E. Word 4, 6 "
                 "blanks, E, 2 blanks, colon. Word 6, 4 blanks, E. Word 10, blank, E, 3 blanks."},
        NewsCase{"SolveColonIsAPause",
                 Board(kPirates, "PIRATESOFHCBNUL", 1, "Z"),
                 Board(kPirates, "", 1, "Z", PuzzleOutcome::Solved, 1),
                 {},
                 "Solved, PIRATES OF THE CARIBBEAN, THE CURSE OF THE BLACK PEARL. Correct "
                 "phrases 1."},
        NewsCase{"AmpersandStart",
                 BoardFacts{},
                 Board("WALLACE & GROMIT", ""),
                 {},
                 "Person. 2 words, 7 and 6 letters. Misses 0 of 10."},
        NewsCase{"AmpersandSolve",
                 Board("WALLACE & GROMIT", "WALCEGROM"),
                 Board("WALLACE & GROMIT", "", 0, "", PuzzleOutcome::Solved, 1),
                 {},
                 "Solved, WALLACE and GROMIT. Correct phrases 1."},
        // A quick run: the lines before may have been cut short by the keys that followed.
        NewsCase{"BurstMissAfterUnheardMiss",
                 Board("JANE DOE", "J", 1, "B"),
                 Board("JANE DOE", "J", 2, "BC"),
                 {true, "B"},
                 "B and C, not in the phrase. Misses 2 of 10, head."},
        NewsCase{"BurstHitSaysUnheardMisses",
                 Board("JANE DOE", "", 2, "BC"),
                 Board("JANE DOE", "N", 2, "BC"),
                 {true, "BC"},
                 "N, 1. Word 1, 2 blanks, N, blank. Missed B and C. Misses 2 of 10."},
        NewsCase{"BurstHitAfterHitsAlone",
                 Board("JANE DOE", "E"),
                 Board("JANE DOE", "EN"),
                 {true, ""},
                 "N, 1. Word 1, 2 blanks, N, E."},
        NewsCase{"BurstSolveSaysUnheardMiss",
                 Board("JANE DOE", "JANED", 1, "B"),
                 Board("JANE DOE", "", 1, "B", PuzzleOutcome::Solved, 1),
                 {true, "B"},
                 "Missed B. Solved, JANE DOE. Correct phrases 1."},
        NewsCase{"HeardMissesAreNotRepeated",
                 Board("JANE DOE", "", 1, "B"),
                 Board("JANE DOE", "N", 1, "B"),
                 {false, "B"},
                 "N, 1. Word 1, 2 blanks, N, blank."},
        NewsCase{"NewPuzzleCarriesNothing",
                 Board("JANE DOE", "", 1, "B"),
                 Board("JANE DOE", "", 1, "", {}, 0, 2),
                 {true, "B"},
                 "Person. 2 words, 4 and 3 letters. Misses 1 of 10."}),
    [](const ::testing::TestParamInfo<NewsCase>& info) { return std::string(info.param.name); });

// Whatever the board, the speech engine is handed no mark it says as a word, and the lines a
// player hears keep to their length: the start of a puzzle, a hit and the whole board.
TEST(BoardWordsTest, LongTitleKeepsToItsWordCounts) {
    std::string found;
    // Holds the board as it stood before the newest letter, so that each round of the loop
    // compares boards one letter apart.
    BoardFacts before = Board(kPirates, "");
    // An empty BoardFacts on the left stands for no earlier puzzle, so this measures the line that
    // starts a puzzle. Here it comes to 19 words, of which ten are the word lengths.
    EXPECT_LE(SpokenWordCount(BoardNews(BoardFacts{}, before)), 26U);
    EXPECT_LE(SpokenWordCount(BoardSummary(before)), 75U);
    // These are the distinct letters of the title except K. Each one is therefore a hit, and the
    // phrase stays unfinished to the end of the loop, so the summary keeps its pattern form, the
    // longest to say.
    for (const char letter : std::string("EARTPISOFHCBNUL")) {
        found += letter;
        const BoardFacts now = Board(kPirates, found, 0, "", {}, 0);
        const std::string hit = BoardNews(before, now);
        const std::string summary = BoardSummary(now);
        EXPECT_LE(SpokenWordCount(hit), 40U) << hit;
        EXPECT_LE(SpokenWordCount(summary), 75U) << summary;
        // Colons and brackets must have become pauses or words by now, because the speech engine
        // would say the marks themselves and lengthen the line.
        for (const std::string& text : {hit, summary}) {
            EXPECT_EQ(text.find_first_of(":()"), std::string::npos) << text;
            // BLACK is whole only with the last letter, which solves the phrase.
            EXPECT_EQ(text.find("BLACK"), std::string::npos) << text;
        }
        // Without this step the next comparison would span several letters at once, which a single
        // guess cannot cause.
        before = now;
    }
}

// A hit in many words that do not share a pattern is told by its word numbers alone.
TEST(BoardWordsTest, HitInManyWordsFallsBackToWordNumbers) {
    // Fourteen words, each with its own middle letter from B to O, so no two patterns can be
    // grouped. Spelling them all as "Word 1, A, B, A." would take 5 words each, 70 in all, well
    // over the limit of 40.
    const std::string phrase = "ABA ACA ADA AEA AFA AGA AHA AIA AJA AKA ALA AMA ANA AOA";
    // The first board has every middle letter and lacks only A. The second has no gap left, but
    // its outcome is still Playing, so the news is told as a hit and not as a solve.
    const std::string news =
        BoardNews(Board(phrase, "BCDEFGHIJKLMNO"), Board(phrase, "BCDEFGHIJKLMNOA"));
    // A stands twice in each of 14 words, which makes 28. The fallback line takes 19 words.
    EXPECT_EQ(news, "A, 28, in words 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 and 14.");
    EXPECT_LE(SpokenWordCount(news), 40U);
}

TEST(BoardWordsTest, LettersAndStateOnRequest) {
    EXPECT_EQ(RepeatNews('E', Board("JANE DOE", "E")), "E, already guessed.");
    // A repeated key changes nothing on the board, yet it can cut off the line before it, so a
    // miss not yet heard is added here together with the count.
    EXPECT_EQ(RepeatNews('E', Board("JANE DOE", "E", 1, "B"), {true, "B"}),
              "E, already guessed. Missed B. Misses 1 of 10.");
    EXPECT_EQ(SoundsNews(true), "Sounds on");
    EXPECT_EQ(SoundsNews(false), "Sounds off");
    EXPECT_EQ(GuessedLetterName('E'), "E guessed");
}

// A text and the number of words the speech engine makes of it, which is not always the number of
// pieces between spaces.
struct CountCase {
    const char* text;
    std::size_t words;
};

class SpokenWordCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(SpokenWordCountTest, CountsAsTheEngineSaysThem) {
    EXPECT_EQ(SpokenWordCount(GetParam().text), GetParam().words) << GetParam().text;
}

// Commas, full stops and apostrophes add nothing, while a mark that is said counts as one word:
// "Word 1: (Q)" is Word, 1, colon, left paren, Q and right paren, so 6. A hyphen between
// characters counts as well, giving 3 for "9-TO". The last text is UTF-8, and its two-byte letters
// must not split the word.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpokenWordCountTest,
    ::testing::Values(CountCase{"", 0}, CountCase{"E, 2.", 2}, CountCase{"Scaffle 95 frame.", 3},
                      CountCase{"IT'S ME", 2},
                      // Said "word 1 colon", "left paren Q right paren", "nine dash to".
                      CountCase{"Word 1: (Q)", 6}, CountCase{"9-TO", 3},
                      CountCase{"WALLACE & GROMIT", 3}, CountCase{"\xC3\x89T\xC3\x89", 1}));

TEST(BoardWordsTest, AMissIsHeardOnceItsLetterHasBeenSaid) {
    // "T, not in the phrase" at 176 words a minute, after the screen reader's delay.
    EXPECT_NEAR(SecondsUntilHeard("T, not in the phrase. Misses 1 of 10, rope."), 2.0, 0.01);
    // The expected time fits the first sentence alone. Two words at 176 a minute take 2 x 60 / 176
    // = 0.68 seconds, and the delay adds about 0.3. The miss above has five words before its first
    // full stop, hence 1.70 + 0.3 = 2.0. A text without a full stop, as below, counts whole.
    EXPECT_NEAR(SecondsUntilHeard("E, 2. Word 1, 3 blanks, E."), 0.98, 0.01);
    EXPECT_NEAR(SecondsUntilHeard("Sounds on"), 0.98, 0.01);
}

// Through the game: after MADRID is solved with the misses E, F, N, O, those letters are
// playable again, and hits with them on JOHNNY BRAVO are no misses.
TEST(BoardFactsTest, MissesArePerPhraseButTheCountCarries) {
    GameHarness h;
    h.Start({{"Place", "Madrid"}, {"Person", "Johnny Bravo"}});
    h.Guess("EFNOMADRI");
    // A copy of the facts at this moment; it does not follow the game, so it is fetched again
    // after the later guesses.
    BoardFacts facts = h.game.Facts();
    ASSERT_EQ(facts.phrase, "JOHNNY BRAVO");
    EXPECT_EQ(facts.wrongCount, 4);
    // The list of misses starts empty with the new phrase, while the count of 4 above is carried
    // over.
    EXPECT_EQ(facts.misses, "");
    EXPECT_EQ(facts.puzzleNumber, 2);
    // N and O are in JOHNNY BRAVO and add no miss although they missed on MADRID. Z is the only
    // miss, so the total goes from 4 to 5.
    h.Guess("NOZ");
    EXPECT_NE(BoardSummary(h.game.Facts()).find("Misses 5 of 10, 1 on this phrase, Z."),
              std::string::npos)
        << BoardSummary(h.game.Facts());
    // None of these five letters is in JOHNNY BRAVO, so they take the count from 5 to 10 and end
    // the game. E and F count again although they were already missed on MADRID.
    h.Guess("CDEFG");
    facts = h.game.Facts();
    ASSERT_EQ(facts.outcome, PuzzleOutcome::GameOver);
    // Misses keep the order of the guesses, so Z comes first, and the four misses from MADRID are
    // not among them.
    EXPECT_EQ(facts.misses, "ZCDEFG");
    EXPECT_NE(BoardSummary(facts).find("Misses 10 of 10, 6 on this phrase, Z, C, D, E, F, G."),
              std::string::npos)
        << BoardSummary(facts);
}

}  // namespace
