// SPDX-License-Identifier: MIT
#include "game/gallows_figure.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/game/game_harness.h"
#include "tests/game/recording_view.h"

namespace {

// Runs the drawing and text helpers of the gallows against fakes that log each call as a string,
// then compares the log with the expected one. DrawStage takes its expected strokes from
// kStageStrokes, so that table must stay in stage order. The game-over tests hold the progress in
// a step variable of their own, which AdvanceGameOverText moves on between ticks.
TEST(PaintPlatformTest, PaintsTheGallowsAtItsPlace) {
    CallLog log;
    RecordingBoard board(log);
    PaintPlatform(board);
    EXPECT_EQ(log, (CallLog{"PaintGallows(4500,1000)"}));
}

class DrawStageTest : public testing::TestWithParam<int> {};

TEST_P(DrawStageTest, DrawsItsStrokesInOrder) {
    CallLog log;
    RecordingBoard board(log);
    DrawStage(board, GetParam());
    EXPECT_EQ(log, kStageStrokes[static_cast<std::size_t>(GetParam())]);
}

const char* const kParts[] = {"Rope",    "Head",     "Body", "LeftArm", "RightArm",
                              "LeftLeg", "RightLeg", "Eyes", "Nose",    "Mouth"};

// Puts the index before the part, so stage 3 is reported as 3LeftArm. gtest accepts only unique
// suffixes of letters, digits and underscores, so the entries of kParts must have no spaces.
std::string StageName(const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + kParts[info.param];
}

// Range leaves out its end, so this runs stages 0 to 9, one for each entry of kParts.
INSTANTIATE_TEST_SUITE_P(Stages, DrawStageTest, testing::Range(0, 10), StageName);

TEST(DrawStageTest, StageOutsideTheTableDrawsNothing) {
    CallLog log;
    RecordingBoard board(log);
    DrawStage(board, -1);
    DrawStage(board, 10);
    EXPECT_TRUE(log.empty());
}

// The argument is a count, not an index: 4 names stages 0 to 3.
TEST(FigureDescriptionTest, NamesTheDrawnStagesInOrder) {
    const std::pair<int, const char*> rows[] = {
        {0, "gallows, 0 of 10 parts drawn"},
        {1, "gallows, 1 of 10 parts drawn: rope"},
        {4, "gallows, 4 of 10 parts drawn: rope, head, body, left arm"},
        {10,
         "gallows, 10 of 10 parts drawn: rope, head, body, left arm, right arm, left leg, right "
         "leg, eyes, nose, mouth"},
        // Counts outside the figure are held to it.
        {11,
         "gallows, 10 of 10 parts drawn: rope, head, body, left arm, right arm, left leg, "
         "right leg, eyes, nose, mouth"},
        {-1, "gallows, 0 of 10 parts drawn"},
    };
    for (const auto& [parts, words] : rows)
        EXPECT_EQ(FigureDescription(parts), words) << parts;
}

TEST(GameOverText, StartBlanksDarkRedCategoryAndStartsTimer) {
    RecordingView view;
    StartGameOverText(view);
    EXPECT_EQ(view.calls, (CallLog{"SetCategoryCaption(\"\")", "SetCategoryColour(DarkRed)",
                                   "StartGameOverTimer"}));
}

// "Game Over" is nine characters with its space, so the fifth tick shows "Game " and the ninth
// both completes the text and stops the timer.
TEST(GameOverText, NineTicksSpellGameOverThenStopTheTimer) {
    RecordingView view;
    std::int16_t step = 0;
    for (int tick = 0; tick < 9; ++tick)
        AdvanceGameOverText(view, step);
    EXPECT_EQ(view.calls,
              (CallLog{"SetCategoryCaption(\"G\")", "SetCategoryCaption(\"Ga\")",
                       "SetCategoryCaption(\"Gam\")", "SetCategoryCaption(\"Game\")",
                       "SetCategoryCaption(\"Game \")", "SetCategoryCaption(\"Game O\")",
                       "SetCategoryCaption(\"Game Ov\")", "SetCategoryCaption(\"Game Ove\")",
                       "SetCategoryCaption(\"Game Over\")", "StopGameOverTimer"}));
    EXPECT_EQ(step, 9);
}

TEST(GameOverText, StrayTickAfterTheLastKeepsTheWholeText) {
    RecordingView view;
    // The value the ninth tick leaves behind. A late tick repeats the caption and the stop without
    // moving it.
    std::int16_t step = 9;
    AdvanceGameOverText(view, step);
    EXPECT_EQ(view.calls, (CallLog{"SetCategoryCaption(\"Game Over\")", "StopGameOverTimer"}));
    EXPECT_EQ(step, 9);
}

}  // namespace
