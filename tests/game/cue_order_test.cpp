// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/game/game_harness.h"

namespace {

// A scripted game and the calls one guess must make on the view. The script lists the picks in the
// order they are served, before brings the game to the wanted point, and withSounds is the full
// ordered log of guess alone, so an extra or misplaced call fails the test.
struct CueCase {
    const char* name;
    std::vector<ScriptedPick> script;
    std::string before;  // guesses that lead up to the one observed
    std::string guess;
    CallLog withSounds;
};

void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.name;
}

class CueOrder : public testing::TestWithParam<CueCase> {
  protected:
    // Sounds are set before the lead-up guesses, so the whole run plays in one mode. Only the log
    // of the last guess is returned.
    CallLog Run(bool soundsOn) {
        h_.Start(GetParam().script);
        h_.view.soundsOn = soundsOn;
        h_.Guess(GetParam().before);
        return h_.Guess(GetParam().guess);
    }

    GameHarness h_;
};

TEST_P(CueOrder, SoundsOn) {
    EXPECT_EQ(Run(true), GetParam().withSounds);
}

// The expected log is the sounds-on one with its PlayWave calls taken out. Turning sounds off may
// therefore change nothing else, neither a drawing call nor the order of the rest.
TEST_P(CueOrder, SoundsOffNoCue) {
    const CallLog calls = Run(false);
    EXPECT_EQ(calls, Without(GetParam().withSounds, "PlayWave("));
}

// A miss cue comes before its stage is drawn, and the figure cue only after pending events have
// been processed. The solved cue sits between the score and the message box. After the misses X, Y
// and Z, the next puzzle redraws stages 0 to 2 without a miss cue, since redrawing is not a new
// miss. Likewise the red reveal of A, B and C prints letters with no cue of its own.
INSTANTIATE_TEST_SUITE_P(
    Guess, CueOrder,
    testing::Values(
        CueCase{"MissBeforeItsStage",
                {{"Thing", "Ab"}},
                "",
                "Z",
                {kMissCue, "Line(6000,1280,6000,1470)"}},
        CueCase{"TenthMissThenFigureCue",
                {{"Thing", "A"}},
                "BCDEFGHIJ",
                "K",
                Calls({{kMissCue},
                       Stages(9, 9),
                       {"ProcessPendingEvents", kFigureCompleteCue, "SetCategoryCaption(\"\")",
                        "SetCategoryColour(DarkRed)", "StartGameOverTimer", "DisableAllLetters",
                        "SetForeColour(DarkRed)", "SetCurrentX(200)", "SetCurrentY(400)",
                        "PrintLine(\"A\")", "SetForeColour(Black)"}})},
        CueCase{"SolveBetweenScoreAndBox",
                {{"Thing", "A"}, {"Thing", "B"}},
                "",
                "A",
                {"SetCurrentX(200)", "SetCurrentY(400)", "PrintLine(\"A\")", "ProcessPendingEvents",
                 "SetScoreCaption(\"Total # of Correct Phrases:   1\")", kSolvedCue, kSolvedMessage,
                 "Clear", "EnableAllLetters", "PaintGallows(4500,1000)", "NewPhrase",
                 "SetCategoryCaption(\"Thing\")", "SetPhraseCaption(\"B\")", "SetCurrentX(200)",
                 "SetCurrentY(400)", "Print(\"_ \")"}},
        CueCase{"RedrawnStagesPlayNoCue",
                {{"Thing", "A"}, {"Thing", "B"}},
                "XYZ",
                "A",
                Calls({{"SetCurrentX(200)", "SetCurrentY(400)", "PrintLine(\"A\")",
                        "ProcessPendingEvents",
                        "SetScoreCaption(\"Total # of Correct Phrases:   1\")", kSolvedCue,
                        kSolvedMessage, "Clear", "EnableAllLetters", "PaintGallows(4500,1000)"},
                       Stages(0, 2),
                       {"NewPhrase", "SetCategoryCaption(\"Thing\")", "SetPhraseCaption(\"B\")",
                        "SetCurrentX(200)", "SetCurrentY(400)", "Print(\"_ \")"}})},
        CueCase{"RedRevealPlaysNoCue",
                {{"Thing", "Abc"}},
                "DEFGHIJKL",
                "M",
                Calls({{kMissCue},
                       Stages(9, 9),
                       {"ProcessPendingEvents", kFigureCompleteCue, "SetCategoryCaption(\"\")",
                        "SetCategoryColour(DarkRed)", "StartGameOverTimer", "DisableAllLetters",
                        "SetForeColour(DarkRed)", "SetCurrentX(200)", "SetCurrentY(400)",
                        "PrintLine(\"A\")", "SetCurrentX(400)", "SetCurrentY(400)",
                        "PrintLine(\"B\")", "SetCurrentX(600)", "SetCurrentY(400)",
                        "PrintLine(\"C\")", "SetForeColour(Black)"}})}),
    [](const testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

TEST(CueMarkTest, SoundsOffInMissCueSilenceFigureComplete) {
    GameHarness h;
    h.Start({{"Thing", "A"}});
    h.Guess("BCDEFGHIJ");
    // Set only after nine misses, so the first cue to trigger it is the one for the tenth. The
    // figure cue follows in the same guess and must stay silent, which shows that the setting is
    // read anew for each cue.
    h.view.onPlayWave = [&] { h.view.soundsOn = false; };
    const CallLog calls = h.Guess("K");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), kMissCue), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), kFigureCompleteCue), 0);
}

TEST(CueMarkTest, SoundsOnInPendingEventsPlayFigureComplete) {
    GameHarness h;
    h.Start({{"Thing", "A"}});
    h.view.soundsOn = false;
    h.Guess("BCDEFGHIJ");
    // The tenth miss asks for its cue while sounds are still off. Pending events come next and
    // turn them on, in time for the figure cue. Installing the hook after the nine lead-up guesses
    // keeps those from switching the sounds on early.
    h.view.onProcessPendingEvents = [&] { h.view.soundsOn = true; };
    const CallLog calls = h.Guess("K");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), kMissCue), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), kFigureCompleteCue), 1);
}

}  // namespace
