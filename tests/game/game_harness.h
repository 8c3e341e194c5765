// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "phrases/category_flags.h"
#include "tests/game/recording_view.h"
#include "tests/game/scripted_phrase_source.h"

inline constexpr const char* kProgramDir = "/dir";
inline const std::string kMissCue = "PlayWave(/dir/draw.wav)";
inline const std::string kSolvedCue = "PlayWave(/dir/clap.wav)";
inline const std::string kFigureCompleteCue = "PlayWave(/dir/dead.wav)";
inline const std::string kSolvedMessage =
    "ShowMessage(\"You Solved The Puzzle!!!\\r\\nNow let's see you solve this next one!\", "
    "OkCancelExclamation, \"You Won!!\")";

// The figure's strokes per stage, as the fake view logs them.
inline const std::vector<std::vector<std::string>> kStageStrokes = {
    {"Line(6000,1280,6000,1470)"},
    {"Circle(6000,1600,130)"},
    {"Line(6000,1750,6000,2130)"},
    {"Line(6000,1790,5800,2000)"},
    {"Line(6000,1790,6200,2000)"},
    {"Line(6000,2130,5800,2500)"},
    {"Line(6000,2130,6200,2500)"},
    {"Line(5950,1560,5960,1570)", "Line(6040,1560,6050,1570)"},
    {"Line(6000,1590,6000,1610)"},
    {"Line(5960,1670,5970,1650)", "Line(5970,1650,6030,1650)", "Line(6030,1650,6040,1670)"},
};

// Calls joined into one list, so an expected sequence reads as its parts.
inline CallLog Calls(std::initializer_list<CallLog> parts) {
    CallLog joined;
    for (const CallLog& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

inline CallLog Stages(int from, int to) {
    CallLog strokes;
    for (int k = from; k <= to; ++k)
        strokes.insert(strokes.end(), kStageStrokes[k].begin(), kStageStrokes[k].end());
    return strokes;
}

inline CallLog Without(CallLog calls, const std::string& prefix) {
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }),
                calls.end());
    return calls;
}

inline bool IsOver(const Game& game) {
    return game.Facts().outcome == PuzzleOutcome::GameOver;
}

// A game on the recording view and a scripted phrase source, with sounds stored as on.
struct GameHarness {
    RecordingView view;
    ScriptedPhraseSource phrases{view.calls};
    LoggingRandom random{view.calls};
    CategoryFlags flags;
    bool storedSoundsOn = true;
    Game game{view, phrases, random, flags, kProgramDir, [this] {
                  view.calls.push_back("LoadSoundSetting");
                  return storedSoundsOn;
              }};

    // Starts the game on the script and empties the log.
    void Start(std::vector<ScriptedPick> script) {
        phrases.script = std::move(script);
        ASSERT_TRUE(game.StartUp());
        view.Take();
    }

    // Guesses each letter of letters in turn and returns everything the guesses caused.
    CallLog Guess(std::string_view letters) {
        view.Take();
        for (const char letter : letters)
            game.GuessLetter(std::string_view(&letter, 1));
        return view.Take();
    }
};
