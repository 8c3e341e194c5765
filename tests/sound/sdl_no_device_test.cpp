// SPDX-License-Identifier: MIT
// The real SDL player on a machine whose only driver finds no sound card: every cue stays silent,
// and nothing reaches the terminal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sound/cues.h"
#include "sound/sdl_wave_player.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"

namespace {

// Everything written to stderr while it lives goes to a file.
class CapturedStderr {
  public:
    explicit CapturedStderr(const std::string& path) : path_(path) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path.c_str(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~CapturedStderr() { Restore(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string Text() {
        Restore();
        return ReadBytes(path_);
    }

  private:
    void Restore() {
        if (saved_ < 0) {
            return;
        }
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::string path_;
    int saved_ = -1;
};

TEST(NoDeviceTest, EveryCueIsSilentAndPrintsNothing) {
    TempDir dir;
    SdlWavePlayer player;
    CapturedStderr captured(dir.File("stderr.txt"));
    for (const Cue cue : {Cue::Miss, Cue::Solved, Cue::FigureComplete, Cue::Miss}) {
        player.PlayToEnd(CuePath(SCAFFLE_PROGRAM_DIR, cue));
    }
    EXPECT_EQ(captured.Text(), "");
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // ALSA with a card that no machine has; left to itself, libasound explains that on stderr.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "99", 1);
    return RUN_ALL_TESTS();
}
