/*
 * Pins the path built for three cues: one parameterized test joins a program directory that
 * contains a space with the cue's file name, and a cue mapped to another file fails under its own
 * name.
 */
#include "sound/cues.h"

#include <gtest/gtest.h>

namespace {

struct CueCase {
    // Becomes the test name suffix, so it must be unique and alphanumeric.
    const char* name;
    Cue cue;
    const char* file;
};

void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.name;
}

class CuePathTest : public testing::TestWithParam<CueCase> {};

TEST_P(CuePathTest, JoinsTheProgramDirectoryAndTheCueFile) {
    EXPECT_EQ(CuePath("/opt/scaffle 95", GetParam().cue),
              std::string("/opt/scaffle 95/") + GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cues, CuePathTest,
                         testing::Values(CueCase{"Miss", Cue::Miss, "draw.wav"},
                                         CueCase{"Solved", Cue::Solved, "clap.wav"},
                                         CueCase{"FigureComplete", Cue::FigureComplete,
                                                 "dead.wav"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
