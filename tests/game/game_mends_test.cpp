// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/game/game_harness.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Covers what the game does when play does not run smoothly: phrases running out, the phrase
// source failing, input arriving while a guess is still being applied, and counts reaching their
// limit. The tests use generators, catalogues and failing picks to steer the phrase source, and
// hooks of the view to act in the middle of a call. Many compare only the part of the log after a
// marker. A failed pick leaves the game without a puzzle until a later pick succeeds.
const CallLog kOneLetterLayout = {"SetCurrentX(200)", "SetCurrentY(400)", "Print(\"_ \")"};

// Counts only entries equal to the whole string, arguments included.
std::size_t CountOf(const CallLog& calls, const std::string& call) {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

// The calls after the last one equal to marker.
CallLog After(const CallLog& calls, const std::string& marker) {
    // The search runs backwards, and base() of the match points just past it in forward order. If
    // marker is absent, the whole list comes back, so a missing call shows up as extra entries.
    const auto found = std::find(calls.rbegin(), calls.rend(), marker);
    return CallLog(found.base(), calls.end());
}

// The generator can only repeat "a", which is played. After more than one plain pick the game
// turns to NewPhraseExcept, which chooses from the catalogue and finds "b".
TEST(PickLoopTest, PicksAmongUnusedWhenPlainPicksAreUsed) {
    GameHarness h;
    h.phrases.generator = [](std::size_t) { return ScriptedPick{"Thing", "a"}; };
    h.phrases.catalogue = {{"Thing", "a"}, {"Movies", "b"}};
    h.Start({{"Thing", "A"}});
    const CallLog calls = h.Guess("A");
    EXPECT_GT(CountOf(calls, "NewPhrase"), 1u);
    EXPECT_EQ(
        After(calls, "NewPhraseExcept"),
        Calls({{"SetCategoryCaption(\"Movies\")", "SetPhraseCaption(\"B\")"}, kOneLetterLayout}));
    EXPECT_EQ(h.game.Facts().phrase, "B");
    // "B" counts as played, so now every phrase has been.
    h.Guess("B");
    // Checked with ASSERT because the next line reads index 2.
    ASSERT_EQ(h.view.messages.size(), 3u) << "solved A, solved B, every phrase played";
    EXPECT_THAT(h.view.messages[2].text,
                HasSubstr("Every phrase of the chosen categories has been played"));
}

// The catalogue's two entries differ only in case and so count as one phrase. Once it is solved,
// nothing unused is left.
TEST(PickLoopTest, EveryPhrasePlayedSaysSoAndStartsOver) {
    GameHarness h;
    h.phrases.generator = [](std::size_t) { return ScriptedPick{"Thing", "A"}; };
    h.phrases.catalogue = {{"Thing", "A"}, {"Thing", "a"}};
    h.Start({{"Thing", "A"}});
    // Runs at each message, so calls ends up holding only what follows the last one.
    h.view.onShowMessage = [&] { h.view.calls.clear(); };
    const CallLog calls = h.Guess("A");
    // The solved message cleared the log; the last message is the one about the history.
    ASSERT_EQ(h.view.messages.size(), 2u);
    const auto& message = h.view.messages[1];
    EXPECT_EQ(message.style, MessageStyle::OkOnly);
    EXPECT_EQ(message.title, "Scaffle 95");
    EXPECT_THAT(message.text, HasSubstr("Every phrase of the chosen categories has been played"));
    EXPECT_THAT(message.text, HasSubstr("starts over"));
    // The only phrase is the one just played, so the pick that avoids it finds none.
    EXPECT_EQ(calls, Calls({{"NewPhraseExcept", "NewPhrase", "SetCategoryCaption(\"Thing\")",
                             "SetPhraseCaption(\"A\")"},
                            kOneLetterLayout}));
    // Repeating the only phrase is allowed here, as the game would otherwise be left without a
    // puzzle.
    EXPECT_TRUE(h.game.Facts().hasPuzzle);
    // The new history holds the phrase taken after the message, so it is full again at once.
    h.Guess("A");
    // Solving again adds two messages to the first two: one for the solve and one for the history.
    ASSERT_EQ(h.view.messages.size(), 4u);
    EXPECT_THAT(h.view.messages[3].text,
                HasSubstr("Every phrase of the chosen categories has been played"));
}

// Plain picks keep drawing the phrase just solved; once the history starts over it must not
// come straight back while the categories hold another.
TEST(PickLoopTest, JustPlayedIsNotFirstAsHistoryStartsOver) {
    GameHarness h;
    h.phrases.generator = [](std::size_t) { return ScriptedPick{"Thing", "B"}; };
    h.phrases.catalogue = {{"Thing", "b"}, {"Place", "A"}};
    // The script supplies "A" once. After it the generator offers "B" at every plain pick.
    h.Start({{"Thing", "A"}});
    h.Guess("A");
    ASSERT_EQ(h.game.Facts().phrase, "B");
    h.Guess("B");
    ASSERT_EQ(h.view.messages.size(), 3u) << "solved A, solved B, every phrase played";
    EXPECT_EQ(h.game.Facts().phrase, "A");
    // The scripted "A" had the category "Thing". "Place" shows that this one came from the
    // catalogue, through the pick that avoids "B".
    EXPECT_EQ(h.view.categoryCaption, "Place");
    // The new history holds "A" alone: "B" is taken at the next pick.
    const std::size_t picks = h.phrases.picksMade;
    h.Guess("A");
    EXPECT_EQ(h.game.Facts().phrase, "B");
    // "B" is accepted at the first plain pick, so it was not carried over into the new history.
    EXPECT_EQ(h.phrases.picksMade, picks + 1);
}

// The plain picks succeed but repeat "A", so the failure comes from the fallback pick. It has to
// end in the same error state as a failing plain pick.
TEST(PickLoopTest, ErrorOfTheUnusedPickIsReported) {
    GameHarness h;
    h.phrases.generator = [](std::size_t) { return ScriptedPick{"Thing", "A"}; };
    h.phrases.exceptError = "The phrase file \"/dir/thing.sfp\" cannot be read.";
    h.Start({{"Thing", "A"}});
    h.Guess("A");
    // Stops here if there is no message, because back() on an empty list is undefined.
    ASSERT_FALSE(h.view.messages.empty());
    EXPECT_EQ(h.view.messages.back().style, MessageStyle::OkOnlyCritical);
    EXPECT_THAT(h.view.messages.back().text,
                StartsWith("The phrase file \"/dir/thing.sfp\" cannot be read."));
    EXPECT_FALSE(h.game.Facts().hasPuzzle);
}

// The source's own error text, which the game shows first. The advice after it depends on the
// situation, so the tests match the start and a few words.
const std::string kMissingFile = "The category file \"/dir/sfcat.sfc\" is missing.";

// Calls StartUp directly, since Start asserts that it succeeds. The letters are locked and the
// captions blanked before the message is shown, and the busy pointer is released even though
// start-up failed.
TEST(PickerErrorTest, AtStartUpIsShownAndStartUpFails) {
    GameHarness h;
    h.phrases.script = {Fails(kMissingFile)};
    EXPECT_FALSE(h.game.StartUp());
    ASSERT_EQ(h.view.messages.size(), 1u);
    const auto& message = h.view.messages[0];
    EXPECT_EQ(h.view.calls,
              (CallLog{"SetBusyPointer(true)", "LoadSoundSetting", "SetSoundsOn(true)",
                       "SeedFromClock", "EnableAllLetters", "PaintGallows(4500,1000)", "NewPhrase",
                       "DisableAllLetters", "SetCategoryCaption(\"\")", "SetPhraseCaption(\"\")",
                       "ShowMessage(" + Quoted(message.text) + ", OkOnlyCritical, \"Scaffle 95\")",
                       "SetBusyPointer(false)"}));
    // The error text and the advice are separated by an empty line.
    EXPECT_THAT(message.text, StartsWith(kMissingFile + "\r\n\r\n"));
    EXPECT_THAT(message.text, HasSubstr("data files"));
    EXPECT_FALSE(h.game.Facts().hasPuzzle);
}

// The solve is complete before the next pick fails, so its point stays and the board is already
// redrawn with two stages.
TEST(PickerErrorTest, AfterASolveLeavesTheFigureAndNoPuzzle) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}, Fails(kMissingFile), {"Place", "Cd"}});
    h.Guess("XY");
    // From the solved message on; the next message is the error.
    h.view.onShowMessage = [&] {
        // The message is in the list before this hook runs, so a size of 1 means the solved
        // message. Clearing at the second one would lose the calls to be checked.
        if (h.view.messages.size() == 1)
            h.view.calls.clear();
    };
    const CallLog calls = h.Guess("AB");
    ASSERT_EQ(h.view.messages.size(), 2u);
    const auto& message = h.view.messages.back();
    EXPECT_EQ(
        calls,
        Calls({{"Clear", "EnableAllLetters", "PaintGallows(4500,1000)"},
               Stages(0, 1),
               {"NewPhrase", "DisableAllLetters", "SetCategoryCaption(\"\")",
                "SetPhraseCaption(\"\")",
                "ShowMessage(" + Quoted(message.text) + ", OkOnlyCritical, \"Scaffle 95\")"}}));
    EXPECT_EQ(message.style, MessageStyle::OkOnlyCritical);
    EXPECT_EQ(message.title, "Scaffle 95");
    EXPECT_THAT(message.text, StartsWith(kMissingFile));
    // During a game the advice points to New Game, while the start-up message speaks of the data
    // files.
    EXPECT_THAT(message.text, HasSubstr("New Game"));
    EXPECT_FALSE(h.game.Facts().hasPuzzle);
    EXPECT_FALSE(h.view.lettersEnabled);
    EXPECT_EQ(h.game.Facts().correctCount, 1);

    // Without a puzzle a guess is dropped before it can sound a cue or count as a miss, so the two
    // earlier misses remain.
    EXPECT_TRUE(h.Guess("C").empty()) << "no phrase, so no guess";
    EXPECT_EQ(h.game.WrongCount(), 2);
}

// A change of categories is a second chance for the failed pick, not a new game: score and misses
// stay, and stages 0 and 1 are drawn again without cues.
TEST(PickerErrorTest, CategoryChangeRetriesWithFigureKept) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}, Fails(kMissingFile), {"Place", "Cd"}});
    h.Guess("XYAB");
    h.view.Take();
    h.game.CategoriesChanged();
    EXPECT_EQ(
        h.view.Take(),
        Calls({{"SetBusyPointer(true)", "Clear", "EnableAllLetters", "PaintGallows(4500,1000)"},
               Stages(0, 1),
               {"NewPhrase", "SetCategoryCaption(\"Place\")", "SetPhraseCaption(\"CD\")",
                "SetCurrentX(200)", "SetCurrentY(400)", "Print(\"_ \")", "Print(\"_ \")",
                "SetBusyPointer(false)"}}));
    EXPECT_TRUE(h.game.Facts().hasPuzzle);
    EXPECT_EQ(h.game.WrongCount(), 2);
    EXPECT_EQ(h.game.Facts().correctCount, 1);
}

// With a puzzle in play the call does nothing at once: it makes no pick and leaves the board
// alone.
TEST(PickerErrorTest, CategoryChangeKeepsAPuzzleOnTheBoard) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}});
    h.game.CategoriesChanged();
    EXPECT_TRUE(h.view.calls.empty());
    EXPECT_EQ(h.game.Facts().phrase, "AB");
}

// The failed attempt must not block the next one. The second New Game makes a fresh pick, gets "B"
// and unlocks the letters again.
TEST(PickerErrorTest, InNewGameIsShownAndTheNextTriesAgain) {
    GameHarness h;
    h.Start({{"Thing", "A"}, Fails(kMissingFile), {"Thing", "B"}});
    h.game.NewGame();
    const CallLog failed = h.view.Take();
    ASSERT_EQ(h.view.messages.size(), 1u);
    // NewPhrase is logged even though it fails, so it marks where the handling of the error
    // begins.
    EXPECT_EQ(After(failed, "NewPhrase"),
              (CallLog{"DisableAllLetters", "SetCategoryCaption(\"\")", "SetPhraseCaption(\"\")",
                       "ShowMessage(" + Quoted(h.view.messages[0].text) +
                           ", OkOnlyCritical, \"Scaffle 95\")",
                       "SetBusyPointer(false)"}));
    EXPECT_FALSE(h.game.Facts().hasPuzzle);

    h.game.NewGame();
    EXPECT_TRUE(h.game.Facts().hasPuzzle);
    EXPECT_EQ(h.game.Facts().phrase, "B");
    EXPECT_TRUE(h.view.lettersEnabled);
}

// ProcessPendingEvents can let further input in while a guess is half applied. The hook plays that
// part by guessing from inside the call, and the inner guess must leave no trace.
TEST(GuessWhileApplying, GuessDuringSolveIsIgnored) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}, {"Thing", "Cd"}});
    h.Guess("A");
    bool applying = false;
    h.view.onProcessPendingEvents = [&] {
        applying = h.game.IsApplyingGuess();
        // Z is in neither phrase, so it would sound the miss cue and raise the wrong count if it
        // were applied.
        h.game.GuessLetter("Z");
    };
    const CallLog calls = h.Guess("B");
    EXPECT_TRUE(applying);
    EXPECT_EQ(CountOf(calls, kMissCue), 0u);
    EXPECT_EQ(h.game.WrongCount(), 0);
    EXPECT_EQ(h.game.Facts().correctCount, 1);
    // The score follows the pending events directly, so the inner guess logged nothing in between.
    EXPECT_EQ(After(calls, "ProcessPendingEvents").front(),
              "SetScoreCaption(\"Total # of Correct Phrases:   1\")");
    // The mark must be taken back at the end, or later guesses would be ignored as well.
    EXPECT_FALSE(h.game.IsApplyingGuess());
}

// Here the inner guess would be a hit. "A" is still revealed with "B" in dark red, which shows
// that it was not taken as guessed.
TEST(GuessWhileApplying, GuessDuringGameOverIsIgnored) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}});
    h.Guess("CDEFGHIJK");
    h.view.onProcessPendingEvents = [&] { h.game.GuessLetter("A"); };
    const CallLog calls = h.Guess("L");
    EXPECT_EQ(
        After(calls, "ProcessPendingEvents"),
        (CallLog{kFigureCompleteCue, "SetCategoryCaption(\"\")", "SetCategoryColour(DarkRed)",
                 "StartGameOverTimer", "DisableAllLetters", "SetForeColour(DarkRed)",
                 "SetCurrentX(200)", "SetCurrentY(400)", "PrintLine(\"A\")", "SetCurrentX(400)",
                 "SetCurrentY(400)", "PrintLine(\"B\")", "SetForeColour(Black)"}));
    EXPECT_EQ(h.game.WrongCount(), 10);
}

TEST(GuessWhileApplying, GuessAfterTheGameIsOverIsIgnored) {
    GameHarness h;
    h.Start({{"Thing", "Ab"}});
    h.Guess("CDEFGHIJKL");
    ASSERT_TRUE(IsOver(h.game));
    // M would be a miss and A a hit, so both kinds of guess are seen to be dropped.
    EXPECT_TRUE(h.Guess("MA").empty());
    EXPECT_EQ(h.game.WrongCount(), 10);
}

// A New Game asked for during a guess is put off, not lost. The solve first runs to its end and
// lays out "B", then the new game starts and takes "C".
TEST(GuessWhileApplying, NewGameDuringSolveRunsAfterGuess) {
    GameHarness h;
    h.Start({{"Thing", "A"}, {"Thing", "B"}, {"Thing", "C"}});
    h.view.onProcessPendingEvents = [&] {
        const std::size_t before = h.view.calls.size();
        h.game.NewGame();
        // NewGame must return without a single call, as it would otherwise clear the board under
        // the running guess.
        EXPECT_EQ(h.view.calls.size(), before) << "New Game ran inside the guess";
    };
    const CallLog calls = h.Guess("A");
    EXPECT_EQ(
        After(calls, kSolvedMessage),
        Calls({{"Clear", "EnableAllLetters", "PaintGallows(4500,1000)", "NewPhrase",
                "SetCategoryCaption(\"Thing\")", "SetPhraseCaption(\"B\")"},
               kOneLetterLayout,
               {"SetBusyPointer(true)", "StopGameOverTimer", "SetScoreCaption(\"\")",
                "SetCategoryColour(Black)", "Clear", "EnableAllLetters", "PaintGallows(4500,1000)",
                "NewPhrase", "SetCategoryCaption(\"Thing\")", "SetPhraseCaption(\"C\")"},
               kOneLetterLayout,
               {"SetBusyPointer(false)"}}));
    // The solve did raise the count to 1, and the new game that followed set it back.
    EXPECT_EQ(h.game.Facts().correctCount, 0);
    EXPECT_EQ(h.view.scoreCaption, "");
}

// The game-over steps finish first and start the timer. The postponed New Game then has to stop it
// and put back the colour and the caption.
TEST(GuessWhileApplying, NewGameDuringGameOverStopsItsText) {
    GameHarness h;
    h.Start({{"Thing", "A"}, {"Thing", "B"}});
    h.Guess("CDEFGHIJK");
    h.view.onProcessPendingEvents = [&] { h.game.NewGame(); };
    h.Guess("L");
    EXPECT_FALSE(IsOver(h.game));
    EXPECT_FALSE(h.view.timerRunning);
    EXPECT_EQ(h.view.categoryCaption, "Thing");
    EXPECT_EQ(h.view.categoryColour, PaletteColour::Black);
    EXPECT_EQ(h.game.Facts().phrase, "B");
}

// Stopping the timer comes before any caption is set, so that no further tick writes a piece of
// "Game Over" over the new category.
TEST(NewGameTimerTest, NewGameWhileSpellingStopsTheTimer) {
    GameHarness h;
    h.Start({{"Thing", "A"}, {"Person", "B"}});
    h.Guess("CDEFGHIJKL");
    h.game.GameOverTick();
    h.game.GameOverTick();
    ASSERT_TRUE(h.view.timerRunning);
    h.view.Take();
    h.game.NewGame();
    const CallLog calls = h.view.Take();
    // The next lines read the first two entries, so a shorter log must stop the test here.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "SetBusyPointer(true)");
    EXPECT_EQ(calls[1], "StopGameOverTimer");
    EXPECT_FALSE(h.view.timerRunning);
    EXPECT_EQ(h.view.categoryCaption, "Person");
}

// A game of 32768 solved one-letter puzzles: the score stays at the 16-bit limit, and the
// history starts over when it is full, so an early phrase may come again.
TEST(CountLimitTest, LongGameKeepsCountsWithinSixteenBits) {
    GameHarness h;
    h.phrases.generator = [](std::size_t n) {
        // n counts picks from 0, so this is pick 32768. By then A0 to A32766 have been played, and
        // A0 would be a repeat under the old history.
        if (n == 32767)
            return ScriptedPick{"Thing", "A0"};
        if (n == 32768)
            return ScriptedPick{"Thing", "A1"};
        return ScriptedPick{"Thing", "A" + std::to_string(n)};
    };
    h.Start({});
    // Clears the log and the messages in each round, or they would grow through thousands of
    // puzzles.
    for (int solved = 1; solved <= 32766; ++solved) {
        h.game.GuessLetter("A");
        h.view.calls.clear();
        h.view.messages.clear();
    }
    // One pick at start-up and one after each of the 32766 solves make 32767.
    EXPECT_EQ(h.phrases.picksMade, 32767u) << "every phrase was taken at its first pick";
    EXPECT_EQ(h.game.Facts().correctCount, 32766);

    h.game.GuessLetter("A");
    EXPECT_EQ(h.game.Facts().phrase, "A0");
    EXPECT_EQ(h.phrases.picksMade, 32768u) << "A0 was taken at its first pick";
    EXPECT_EQ(h.game.Facts().correctCount, 32767);

    h.game.GuessLetter("A");
    // This is solve 32768. The count is held at 32767, the largest signed 16-bit value, instead of
    // wrapping to a negative number.
    EXPECT_EQ(h.game.Facts().correctCount, 32767);
    EXPECT_EQ(h.view.scoreCaption, "Total # of Correct Phrases:   32767");
    // The new history holds A0 alone, so A1 of the old one is taken at its first pick.
    EXPECT_EQ(h.game.Facts().phrase, "A1");
    EXPECT_EQ(h.phrases.picksMade, 32769u);
}

}  // namespace
