// SPDX-License-Identifier: MIT
#include "sound/play_wave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/cues.h"
#include "sound/file_probe.h"
#include "sound/wave_player.h"
#include "tests/sound/wave_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Asks the real file system and remembers every question.
class RecordingProbe : public FileProbe {
  public:
    bool IsVisibleRegularFile(const std::string& path) override {
        // Recorded before the disk is asked, so the question is kept whatever the answer.
        asked.push_back(path);
        return disk_.IsVisibleRegularFile(path);
    }
    std::vector<std::string> asked;

  private:
    DiskFileProbe disk_;
};

// Notes the path instead of making sound, so the checks need neither an audio device nor a
// playable file.
class RecordingPlayer : public WavePlayer {
  public:
    void PlayToEnd(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

struct CheckCase {
    const char* name;
    std::string file;  // inside the fixture directory; empty for an empty path
    // Whether the path passes the check on its ending and so reaches the file system.
    bool probed;
    // Can be true only together with probed, since the player comes after the probe.
    bool played;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayWaveChecks : public testing::TestWithParam<CheckCase> {
  protected:
    // GoogleTest builds a new fixture for each parameter, so this tree is made afresh for every
    // case. Four bytes of content are enough because RecordingPlayer never opens the files.
    void SetUp() override {
        for (const char* name : {"x.wav", "X.WAV", "x.Wav", "xwav", "x.wave", ".x.wav"}) {
            WriteBytes(dir_.File(name), "RIFF");
        }
        std::filesystem::create_directory(dir_.File("draw.wav"));
        std::filesystem::create_directory(dir_.File(".packs"));
        WriteBytes(dir_.File(".packs/x.wav"), "RIFF");
        // A FIFO has a matching name but is no regular file, and opening one for reading can block
        // until a writer appears. If it cannot be made, the fatal assertion keeps the test body
        // from running.
        ASSERT_EQ(mkfifo(dir_.File("pipe.wav").c_str(), 0600), 0);
        std::filesystem::create_symlink(dir_.File("x.wav"), dir_.File("link.wav"));
        std::filesystem::create_directory_symlink(dir_.File("draw.wav"),
                                                  dir_.File("folder-link.wav"));
    }

    std::string PathOf(const std::string& file) const {
        // Keeps an empty name empty; joined to the directory it would no longer test the empty
        // path.
        return file.empty() ? "" : dir_.File(file);
    }

    TempDir dir_;
};

TEST_P(PlayWaveChecks, PlaysVisibleWaves) {
    const std::string path = PathOf(GetParam().file);
    RecordingProbe probe;
    RecordingPlayer player;

    PlayWaveWith(path, probe, player);

    // Comparing whole vectors also proves that the probe is asked once at most, and with the path
    // unchanged.
    EXPECT_EQ(probe.asked,
              GetParam().probed ? std::vector<std::string>{path} : std::vector<std::string>{});
    EXPECT_EQ(player.played,
              GetParam().played ? std::vector<std::string>{path} : std::vector<std::string>{});
}

// The ending is the last three characters, without regard to case and without a dot: "xwav"
// passes, while "x.wave" ends in "ave" and "x.wav/" in "av/", so neither is probed. Only the last
// path component decides whether a file is hidden. NulBeforeWav is 5 + 1 + 4 = 10 characters; a C
// call would stop at the NUL and find the existing x.wav, so the expected refusal guards against
// that.
INSTANTIATE_TEST_SUITE_P(Paths, PlayWaveChecks,
                         testing::Values(CheckCase{"EmptyPath", "", false, false},
                                         CheckCase{"SmallLetters", "x.wav", true, true},
                                         CheckCase{"Capitals", "X.WAV", true, true},
                                         CheckCase{"MixedCase", "x.Wav", true, true},
                                         CheckCase{"NoDotBeforeWav", "xwav", true, true},
                                         CheckCase{"EndsInWave", "x.wave", false, false},
                                         CheckCase{"TrailingSlash", "x.wav/", false, false},
                                         CheckCase{"FolderNamedWav", "draw.wav", true, false},
                                         CheckCase{"MissingFile", "missing.wav", true, false},
                                         CheckCase{"HiddenFile", ".x.wav", true, false},
                                         CheckCase{"InHiddenFolder", ".packs/x.wav", true, true},
                                         CheckCase{"Fifo", "pipe.wav", true, false},
                                         CheckCase{"LinkToFile", "link.wav", true, true},
                                         CheckCase{"LinkToFolder", "folder-link.wav", true, false},
                                         CheckCase{"NulBeforeWav", std::string("x.wav\0.wav", 10),
                                                   true, false}),
                         [](const auto& info) { return info.param.name; });

TEST(PlayWaveChecks, ThreeCharactersOrFewerAreComparedWhole) {
    RecordingProbe probe;
    RecordingPlayer player;
    // Texts shorter than the ending must be handled without reading before their start.
    for (const std::string path : {"w", "av", "wa", "wav", "WAV"}) {
        PlayWaveWith(path, probe, player);
    }
    // Only the two spellings of exactly "wav" reach the file system (and find nothing here).
    EXPECT_EQ(probe.asked, (std::vector<std::string>{"wav", "WAV"}));
    EXPECT_TRUE(player.played.empty());
}

class ThrowingProbe : public FileProbe {
  public:
    bool IsVisibleRegularFile(const std::string&) override {
        throw std::runtime_error("drive not ready");
    }
};

class ThrowingPlayer : public WavePlayer {
  public:
    void PlayToEnd(const std::string&) override { throw std::runtime_error("no mixer"); }
};

TEST(PlayWaveFailureTest, AnErrorFindingTheFileEndsSilently) {
    ThrowingProbe probe;
    RecordingPlayer player;
    // The path has to end in "wav", or the probe would never be called and the test would pass
    // without any exception being thrown.
    EXPECT_NO_THROW(PlayWaveWith("/media/cd/draw.wav", probe, player));
    EXPECT_TRUE(player.played.empty());
}

TEST(PlayWaveFailureTest, AnErrorInThePlayerEndsSilently) {
    TempDir dir;
    // The file must really exist, because DiskFileProbe has to accept it before the throwing
    // player is reached.
    WriteBytes(dir.File("draw.wav"), "RIFF");
    DiskFileProbe probe;
    ThrowingPlayer player;
    EXPECT_NO_THROW(PlayWaveWith(dir.File("draw.wav"), probe, player));
}

// PlayWave itself, with SDL's silent dummy driver, which consumes samples in real time.
class PlayWaveDummyDriverTest : public testing::Test {
  protected:
    // Runs once before the first test of the suite, since SDL reads the variable when its audio
    // starts. The 1 replaces a value already set in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(PlayWaveDummyDriverTest, ReturnsAfterTheCueHasPlayed) {
    const std::string path = CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss);
    const std::optional<WaveFile> wave = ReadWaveFile(path);
    // Fatal, because the duration below dereferences the optional.
    ASSERT_TRUE(wave.has_value()) << path;

    const auto start = std::chrono::steady_clock::now();
    PlayWave(path);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // Only a lower bound, so a slow machine cannot fail the test. The 0.05 s allows for small
    // timing differences: a cue of 1 s must take at least 0.95 s.
    EXPECT_GE(elapsed.count(), wave->Seconds() - 0.05);
}

TEST_F(PlayWaveDummyDriverTest, GarbageOrMissingPlaysNothing) {
    TempDir dir;
    // Filled with one repeated byte, so it has no RIFF header although it is not empty.
    WriteBytes(dir.File("garbage.wav"), std::string(5000, '\x7f'));
    WriteBytes(dir.File("empty.wav"), "");
    for (const std::string& path :
         {dir.File("garbage.wav"), dir.File("empty.wav"), dir.File("missing.wav")}) {
        // There is no expectation here: an exception that escapes or a call that never returns is
        // what would fail.
        PlayWave(path);
    }
    // Still able to play afterwards.
    const std::string path = CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss);
    // Timed as above, since a call that failed to play would return early and miss the lower
    // bound.
    const auto start = std::chrono::steady_clock::now();
    PlayWave(path);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed.count(), ReadWaveFile(path)->Seconds() - 0.05);
}

}  // namespace
