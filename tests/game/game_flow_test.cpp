// SPDX-License-Identifier: MIT
#include "game/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/game_harness.h"

namespace {

// Plays whole games through GameHarness and checks the exact order of the calls that reach the
// view, the phrase source and the random source, which share one log. A test scripts the phrases,
// starts the game, feeds it letters and compares what each guess logged. The constants here are
// pieces of such logs, joined with Calls and Stages into longer sequences. Wrong guesses add up
// across puzzles until the tenth ends the game, while phrases already played are passed over until
// a new game begins.
const CallLog kSeeMeLayout = {"SetCurrentX(200)", "SetCurrentY(400)", "Print(\"_ \")",
                              "Print(\"_ \")",    "Print(\"_ \")",    "TextWidth(\"_ _ \")",
                              "Print(\"  \")",    "Print(\"_ \")",    "Print(\"_ \")"};
// The text measured at a space is the blanks of the word that follows: three for "BEN" here, two
// for "ME" in kSeeMeLayout. The measuring comes before the gap is printed.
const CallLog kBigBenLayout = {
    "SetCurrentX(200)",      "SetCurrentY(400)", "Print(\"_ \")", "Print(\"_ \")", "Print(\"_ \")",
    "TextWidth(\"_ _ _ \")", "Print(\"  \")",    "Print(\"_ \")", "Print(\"_ \")", "Print(\"_ \")"};
// A phrase of one word has no gap, so nothing is measured.
const CallLog kTwoLetterLayout = {"SetCurrentX(200)", "SetCurrentY(400)", "Print(\"_ \")",
                                  "Print(\"_ \")"};
// Logged between a solved puzzle and the next pick. If there were misses, the figure's strokes
// follow it, because Clear has wiped them too.
const CallLog kNextBoard = {"Clear", "EnableAllLetters", "PaintGallows(4500,1000)"};

std::string Score(const std::string& digits) {
    return "SetScoreCaption(\"Total # of Correct Phrases:   " + digits + "\")";
}

// The game-over sequence after stage 9 is drawn, up to the red reveal.
CallLog GameOverStart() {
    // The red ink is set last, so whatever is revealed next is printed in it. An expected log that
    // uses this must therefore end with the return to Black.
    return {"ProcessPendingEvents",       kFigureCompleteCue,   "SetCategoryCaption(\"\")",
            "SetCategoryColour(DarkRed)", "StartGameOverTimer", "DisableAllLetters",
            "SetForeColour(DarkRed)"};
}

// Sets the script by hand instead of calling Start, because Start empties the log that this test
// compares.
TEST(StartUpTest, RunsItsStepsInOrder) {
    GameHarness h;
    h.phrases.script = {{"Person", "See me"}};
    EXPECT_TRUE(h.game.StartUp());
    EXPECT_EQ(h.view.calls,
              Calls({{"SetBusyPointer(true)", "LoadSoundSetting", "SetSoundsOn(true)",
                      "SeedFromClock", "EnableAllLetters", "PaintGallows(4500,1000)", "NewPhrase",
                      "SetCategoryCaption(\"Person\")", "SetPhraseCaption(\"SEE ME\")"},
                     kSeeMeLayout,
                     {"SetBusyPointer(false)"}}));
    EXPECT_EQ(h.game.Facts().phrase, "SEE ME");
    EXPECT_EQ(h.game.WrongCount(), 0);
    EXPECT_EQ(h.game.Facts().correctCount, 0);
    EXPECT_FALSE(IsOver(h.game));
    EXPECT_TRUE(h.game.Facts().hasPuzzle);
    // The first phrase counts as played: solving it, the game passes over it once more.
    h.phrases.script.insert(h.phrases.script.end(), {{"Person", "SEE ME"}, {"Thing", "Up"}});
    // The letters S, E and M solve "SEE ME". The second pick repeats it in capitals and is
    // rejected, and the third gives "Up", hence three picks in all.
    h.Guess("SEM");
    EXPECT_EQ(h.phrases.picksMade, 3u);
    EXPECT_EQ(h.game.Facts().phrase, "UP");
}

// Builds its own Game because the sound loader has to look at the flags at the moment it is
// called. Looking at them after StartUp would not show which step came first.
TEST(StartUpTest, SelectsAllCategoriesBeforeTheSoundSetting) {
    RecordingView view;
    ScriptedPhraseSource phrases(view.calls);
    phrases.script = {{"Thing", "Cup"}};
    LoggingRandom random(view.calls);
    // Mixes 0 with 2 and -1, so the test also shows that other nonzero values are replaced by
    // exactly 1.
    CategoryFlags flags{0, 0, 2, -1, 0};
    bool allSelected = false;
    Game game(view, phrases, random, flags, kProgramDir, [&] {
        allSelected = flags.CatPerson == 1 && flags.CatThing == 1 && flags.CatPlace == 1 &&
                      flags.CatMovie == 1 && flags.CatTV == 1;
        return false;
    });
    EXPECT_TRUE(game.StartUp());
    EXPECT_TRUE(allSelected);
    EXPECT_FALSE(view.soundsOn);
    // This loader logs nothing, unlike the harness's, so the sound call directly follows
    // SetBusyPointer(true) at index 0.
    EXPECT_EQ(view.calls[1], "SetSoundsOn(false)");
}

// The phrase is held with one byte per character, and capitals cover accented letters: E9 becomes
// C9, and FC becomes DC. Only the caption is converted to UTF-8, where C9 turns into the two bytes
// C3 89.
TEST(StartUpTest, CaptionsInUtf8AndThePhraseHeldInCapitals) {
    GameHarness h;
    h.Start({{"Place", "Caf\xE9 Z\xFCrich"}});
    EXPECT_EQ(h.game.Facts().phrase, "CAF\xC9 Z\xDCRICH");
    EXPECT_EQ(h.view.phraseCaption, "CAF\xC3\x89 Z\xC3\x9CRICH");
    EXPECT_EQ(h.view.categoryCaption, "Place");
}

TEST(GuessLetterTest, PrintsEachHitThenSolvesAndSetsUpNext) {
    GameHarness h;
    h.Start({{"Person", "See me"}, {"Place", "Big Ben"}});
    // Positions count from 1 and lie 200 units apart, with spaces counted: E is at 2, 3 and 6 of
    // "SEE ME", which gives 400, 600 and 1200.
    EXPECT_EQ(h.Guess("E"), (CallLog{"SetCurrentX(400)", "SetCurrentY(400)", "PrintLine(\"E\")",
                                     "SetCurrentX(600)", "SetCurrentY(400)", "PrintLine(\"E\")",
                                     "SetCurrentX(1200)", "SetCurrentY(400)", "PrintLine(\"E\")"}));
    // A small letter is taken as its capital, both for the match and for what is printed.
    EXPECT_EQ(h.Guess("s"), (CallLog{"SetCurrentX(200)", "SetCurrentY(400)", "PrintLine(\"S\")"}));
    EXPECT_EQ(
        h.Guess("M"),
        Calls({{"SetCurrentX(1000)", "SetCurrentY(400)", "PrintLine(\"M\")", "ProcessPendingEvents",
                Score("1"), kSolvedCue, kSolvedMessage},
               kNextBoard,
               {"NewPhrase", "SetCategoryCaption(\"Place\")", "SetPhraseCaption(\"BIG BEN\")"},
               kBigBenLayout}));
    EXPECT_EQ(h.game.Facts().correctCount, 1);
    // Solving does not add to the misses, and there were none to carry over.
    EXPECT_EQ(h.game.WrongCount(), 0);
    EXPECT_EQ(h.game.Facts().phrase, "BIG BEN");
}

// The cue sounds before the stroke is drawn. The first miss draws stage 0, so the stage drawn is
// one less than the new wrong count.
TEST(GuessLetterTest, FirstMissPlaysMissCueThenDrawsTheRope) {
    GameHarness h;
    h.Start({{"Person", "See me"}});
    EXPECT_EQ(h.Guess("Z"), Calls({{kMissCue}, Stages(0, 0)}));
    EXPECT_EQ(h.game.WrongCount(), 1);
    EXPECT_FALSE(IsOver(h.game));
}

// In the reveal, "I" is moved 40 units to the right of its usual place, from 400 to 440 and from
// 1000 to 1040, while "T" stays at 1200. The letters that had been guessed are not printed again.
TEST(GuessLetterTest, TenthMissRevealsTheRestInDarkRed) {
    GameHarness h;
    h.Start({{"Person", "Hi hit"}});
    h.Guess("H");
    EXPECT_EQ(h.Guess("ABCDEFGJK"), Calls({{kMissCue},
                                           Stages(0, 0),
                                           {kMissCue},
                                           Stages(1, 1),
                                           {kMissCue},
                                           Stages(2, 2),
                                           {kMissCue},
                                           Stages(3, 3),
                                           {kMissCue},
                                           Stages(4, 4),
                                           {kMissCue},
                                           Stages(5, 5),
                                           {kMissCue},
                                           Stages(6, 6),
                                           {kMissCue},
                                           Stages(7, 7),
                                           {kMissCue},
                                           Stages(8, 8)}));
    // "I" at positions 2 and 5, "T" at 6; "H" was guessed before and stays black.
    EXPECT_EQ(h.Guess("L"),
              Calls({{kMissCue},
                     Stages(9, 9),
                     GameOverStart(),
                     {"SetCurrentX(400)", "SetCurrentY(400)", "SetCurrentX(440)",
                      "PrintLine(\"I\")", "SetCurrentX(1000)", "SetCurrentY(400)",
                      "SetCurrentX(1040)", "PrintLine(\"I\")", "SetCurrentX(1200)",
                      "SetCurrentY(400)", "PrintLine(\"T\")", "SetForeColour(Black)"}}));
    EXPECT_EQ(h.game.WrongCount(), 10);
    EXPECT_TRUE(IsOver(h.game));
    // The category caption is blank until the timer's first tick, although the colour and the
    // timer are already set.
    EXPECT_EQ(h.view.categoryCaption, "");
    // "Game Over" is spelled from its first letter.
    h.game.GameOverTick();
    EXPECT_EQ(h.view.categoryCaption, "G");
    EXPECT_EQ(h.game.Facts().correctCount, 0);
    EXPECT_FALSE(h.view.lettersEnabled);
    EXPECT_TRUE(h.view.timerRunning);
    // The reveal must put the ink back to Black, or later printing on this board would come out
    // red.
    EXPECT_EQ(h.view.board.foreColour, PaletteColour::Black);
}

// Misses belong to the game, not to the puzzle. Solving clears the board, so the nine stages are
// drawn again, but without their cues, and the new puzzle starts one miss from the end.
TEST(GuessLetterTest, SolveAfterNineMissesRedrawsSilently) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}, {"Thing", "Xy"}});
    h.Guess("CDEFGHIJK");
    h.Guess("A");
    EXPECT_EQ(h.Guess("B"),
              Calls({{"SetCurrentX(400)", "SetCurrentY(400)", "PrintLine(\"B\")",
                      "ProcessPendingEvents", Score("1"), kSolvedCue, kSolvedMessage},
                     kNextBoard,
                     Stages(0, 8),
                     {"NewPhrase", "SetCategoryCaption(\"Thing\")", "SetPhraseCaption(\"XY\")"},
                     kTwoLetterLayout}));
    EXPECT_EQ(h.game.WrongCount(), 9);

    // One miss on the fresh puzzle is enough. No letter of "XY" had been guessed, so both are
    // revealed.
    EXPECT_EQ(h.Guess("Z"), Calls({{kMissCue},
                                   Stages(9, 9),
                                   GameOverStart(),
                                   {"SetCurrentX(200)", "SetCurrentY(400)", "PrintLine(\"X\")",
                                    "SetCurrentX(400)", "SetCurrentY(400)", "PrintLine(\"Y\")",
                                    "SetForeColour(Black)"}}));
    EXPECT_TRUE(IsOver(h.game));
    // Losing keeps the score from the puzzle solved earlier.
    EXPECT_EQ(h.game.Facts().correctCount, 1);
}

// A phrase without letters to guess, with the calls expected between its caption and the release
// of the busy pointer. The name also becomes the test's suffix, so it must be a valid gtest name.
struct NoLetterCase {
    const char* name;
    std::string phrase;
    CallLog layout;
};

// gtest finds this by argument lookup and shows the name on a failure instead of the raw bytes of
// the struct.
void PrintTo(const NoLetterCase& c, std::ostream* os) {
    *os << c.name;
}

class NoLetters : public testing::TestWithParam<NoLetterCase> {};

// Whether the phrase is solved is also settled after a miss. With nothing left to guess, any
// letter therefore costs a stage and then wins the puzzle.
TEST_P(NoLetters, ShownWholeThenMissSolves) {
    GameHarness h;
    h.phrases.script = {{"Movies", GetParam().phrase}, {"Movies", "Up"}};
    ASSERT_TRUE(h.game.StartUp());
    // The last call is SetBusyPointer(false), so the compared slice ends one before the end. For
    // "2001" the layout has six calls, so the slice starts seven from the end.
    EXPECT_EQ(CallLog(h.view.calls.end() - static_cast<long>(GetParam().layout.size()) - 1,
                      h.view.calls.end() - 1),
              GetParam().layout);
    EXPECT_EQ(h.Guess("A"),
              Calls({{kMissCue},
                     Stages(0, 0),
                     {"ProcessPendingEvents", Score("1"), kSolvedCue, kSolvedMessage},
                     kNextBoard,
                     Stages(0, 0),
                     {"NewPhrase", "SetCategoryCaption(\"Movies\")", "SetPhraseCaption(\"UP\")"},
                     kTwoLetterLayout}));
    // The miss still counts although the same guess solved the puzzle, which is why the rope is
    // drawn again on the next board.
    EXPECT_EQ(h.game.WrongCount(), 1);
    EXPECT_EQ(h.game.Facts().correctCount, 1);
}

// Digits are printed as themselves where a letter would get a blank, and an empty phrase only sets
// the print position.
INSTANTIATE_TEST_SUITE_P(
    Phrases, NoLetters,
    testing::Values(NoLetterCase{"DigitsOnly",
                                 "2001",
                                 {"SetCurrentX(200)", "SetCurrentY(400)", "Print(\"2 \")",
                                  "Print(\"0 \")", "Print(\"0 \")", "Print(\"1 \")"}},
                    NoLetterCase{"NoText", "", {"SetCurrentX(200)", "SetCurrentY(400)"}}),
    [](const testing::TestParamInfo<NoLetterCase>& info) { return std::string(info.param.name); });

// Game over goes before solved: the tenth miss would otherwise win this phrase as in the NoLetters
// tests. There is nothing to reveal, so the red ink is followed directly by Black.
TEST(GuessLetterTest, NoLetterPhraseEndsUnsolvedAtTenthMiss) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}, {"Movies", "2001"}});
    // Nine misses, then A and B solve "Ab" and bring up "2001".
    h.Guess("CDEFGHIJKAB");
    EXPECT_EQ(h.Guess("Q"),
              Calls({{kMissCue}, Stages(9, 9), GameOverStart(), {"SetForeColour(Black)"}}));
    EXPECT_TRUE(IsOver(h.game));
    EXPECT_EQ(h.game.Facts().correctCount, 1);
}

TEST(ScoreLineTest, ShowsCountAfterTheColonAndThreeSpaces) {
    GameHarness h;
    // Gives A0, A1, A2 and so on. Each is new, so none is passed over, and a single "A" solves it
    // because digits need no guess.
    h.phrases.generator = [](std::size_t n) {
        return ScriptedPick{"Thing", "A" + std::to_string(n)};
    };
    h.Start({});
    h.Guess("A");
    EXPECT_EQ(h.view.scoreCaption, "Total # of Correct Phrases:   1");
    // Eleven more solves take the count from 1 to 12, so the caption is also seen with two digits.
    h.Guess("AAAAAAAAAAA");
    EXPECT_EQ(h.view.scoreCaption, "Total # of Correct Phrases:   12");
    EXPECT_EQ(h.game.Facts().correctCount, 12);
}

TEST(ScoreLineTest, GameOverLeavesItAndNewGameEmptiesIt) {
    GameHarness h;
    h.Start({{"Thing", "A"}, {"Thing", "B"}, {"Thing", "C"}});
    h.Guess("A");
    const CallLog calls = h.Guess("CDEFGHIJKL");
    // Without removes every call with this prefix. An unchanged list proves that the score caption
    // was not touched.
    EXPECT_EQ(Without(calls, "SetScoreCaption"), calls);
    EXPECT_EQ(h.view.scoreCaption, "Total # of Correct Phrases:   1");
    h.game.NewGame();
    EXPECT_EQ(h.view.scoreCaption, "");
}

// Reaches a state with a score, a miss and two played phrases, so each of them can be seen to be
// reset.
TEST(NewGameTest, MidPuzzleStartsAFreshGameInOrder) {
    GameHarness h;
    h.Start({{"Thing", "A"}, {"Person", "See me"}, {"Thing", "A"}});
    h.Guess("A");
    h.Guess("Z");
    ASSERT_EQ(h.game.WrongCount(), 1);
    h.game.NewGame();
    // The history is empty again, so "A" comes back at the first pick.
    EXPECT_EQ(h.view.Take(),
              (CallLog{"SetBusyPointer(true)", "StopGameOverTimer", "SetScoreCaption(\"\")",
                       "SetCategoryColour(Black)", "Clear", "EnableAllLetters",
                       "PaintGallows(4500,1000)", "NewPhrase", "SetCategoryCaption(\"Thing\")",
                       "SetPhraseCaption(\"A\")", "SetCurrentX(200)", "SetCurrentY(400)",
                       "Print(\"_ \")", "SetBusyPointer(false)"}));
    EXPECT_EQ(h.game.WrongCount(), 0);
    EXPECT_EQ(h.game.Facts().correctCount, 0);
    EXPECT_FALSE(IsOver(h.game));
    // The fresh history holds "A" alone: "See me" of the old game is new again.
    h.phrases.script.insert(h.phrases.script.end(), {{"Thing", "A"}, {"Person", "See me"}});
    h.Guess("A");
    // Three picks came before this guess. The fourth, "A", is rejected as just played, and the
    // fifth, "See me", is accepted.
    EXPECT_EQ(h.phrases.picksMade, 5u);
    EXPECT_EQ(h.game.Facts().phrase, "SEE ME");
}

TEST(NewGameTest, AfterGameOverUnlocksTheLettersInBlack) {
    GameHarness h;
    h.Start({{"Thing", "A"}, {"Thing", "B"}});
    // Ten misses, since none of the letters C to L is in "A".
    h.Guess("CDEFGHIJKL");
    ASSERT_TRUE(IsOver(h.game));
    h.game.NewGame();
    EXPECT_FALSE(IsOver(h.game));
    EXPECT_TRUE(h.view.lettersEnabled);
    EXPECT_EQ(h.view.categoryColour, PaletteColour::Black);
    EXPECT_EQ(h.view.categoryCaption, "Thing");
    EXPECT_EQ(h.game.Facts().phrase, "B");
}

// A phrase and a second spelling that must count as the same one. Both spellings share
// againCaption, given in UTF-8, and solution lists the distinct letters to guess.
struct RepeatCase {
    const char* name;
    std::string first;
    std::string again;
    std::string againCaption;
    std::string solution;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name;
}

class NoPhraseTwice : public testing::TestWithParam<RepeatCase> {};

TEST_P(NoPhraseTwice, PicksUntilNew) {
    GameHarness h;
    h.Start({{"Place", GetParam().first},
             {"Place", GetParam().again},
             {"Place", GetParam().first},
             {"Thing", "Up"}});
    // Empties the log when the solved message appears, so that only the calls after it are
    // compared.
    h.view.onShowMessage = [&] { h.view.calls.clear(); };
    const CallLog calls = h.Guess(GetParam().solution);
    const std::string againCaption = "SetPhraseCaption(\"" + GetParam().againCaption + "\")";
    // Rejected picks still reach the captions, since each pick sets them before it is judged. The
    // blanks are laid out only for the phrase that is kept.
    EXPECT_EQ(calls,
              Calls({kNextBoard,
                     {"NewPhrase", "SetCategoryCaption(\"Place\")", againCaption, "NewPhrase",
                      "SetCategoryCaption(\"Place\")", againCaption, "NewPhrase",
                      "SetCategoryCaption(\"Thing\")", "SetPhraseCaption(\"UP\")"},
                     kTwoLetterLayout}));
    // Both puzzles count as played.
    h.phrases.script.insert(h.phrases.script.end(),
                            {{"Place", GetParam().first}, {"Thing", "up"}, {"Person", "Zed"}});
    h.Guess("UP");
    // Four picks came before this guess. The first phrase and "up" are then rejected, and the
    // seventh pick gives "Zed".
    EXPECT_EQ(h.phrases.picksMade, 7u);
    EXPECT_EQ(h.game.Facts().phrase, "ZED");
}

// "CAF" is enough to solve the accented phrase, so an accented letter needs no guess. The third
// row also shows that E9 and C9 are compared as the same letter.
INSTANTIATE_TEST_SUITE_P(
    Phrases, NoPhraseTwice,
    testing::Values(RepeatCase{"SameRecord", "Big Ben", "Big Ben", "BIG BEN", "BIGEN"},
                    RepeatCase{"OtherLetterCase", "Big Ben", "BIG BEN", "BIG BEN", "BIGEN"},
                    RepeatCase{"AccentedOtherCase", "Caf\xE9", "CAF\xC9", "CAF\xC3\x89", "CAF"}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST(GameOverTickTest, SpellsGameOverInDarkRedOnTenthMiss) {
    GameHarness h;
    h.Start({{"Thing", "A"}});
    h.Guess("BCDEFGHIJK");
    ASSERT_TRUE(IsOver(h.game));
    EXPECT_EQ(h.view.categoryColour, PaletteColour::DarkRed);
    EXPECT_EQ(h.view.categoryCaption, "");
    // The nine ticks stand in for the view's timer, which the fake only records as running or
    // stopped.
    for (int tick = 0; tick < 9; ++tick)
        h.game.GameOverTick();
    EXPECT_EQ(h.view.Take(),
              (CallLog{"SetCategoryCaption(\"G\")", "SetCategoryCaption(\"Ga\")",
                       "SetCategoryCaption(\"Gam\")", "SetCategoryCaption(\"Game\")",
                       "SetCategoryCaption(\"Game \")", "SetCategoryCaption(\"Game O\")",
                       "SetCategoryCaption(\"Game Ov\")", "SetCategoryCaption(\"Game Ove\")",
                       "SetCategoryCaption(\"Game Over\")", "StopGameOverTimer"}));
    EXPECT_FALSE(h.view.timerRunning);
    // A tick that was already queued adds nothing to the whole text.
    h.game.GameOverTick();
    EXPECT_EQ(h.view.categoryCaption, "Game Over");
}

}  // namespace
