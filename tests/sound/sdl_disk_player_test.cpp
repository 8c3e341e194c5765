// SPDX-License-Identifier: MIT
// The real SDL player against SDL's disk driver, which writes every sample the device plays to a
// file, at the device's format and in real time.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "sound/cues.h"
#include "sound/play_wave.h"
#include "sound/sdl_wave_player.h"
#include "tests/sound/wave_file.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace {

// A device buffer's worth of silence may come before the sound (the device runs paused until
// the samples are queued) and a few after it (the play-out wait).
constexpr double kMostSilenceSeconds = 0.5;
constexpr double kTimingTolerance = 0.03;

const std::string& DiskOutput() {
    static const TempDir dir;
    static const std::string path = dir.File("device.raw");
    return path;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The device output is some silence, every sample of the file in order, then some silence.
void ExpectPlayedExactly(const WaveFile& wave, char silence) {
    const std::string output = ReadBytes(DiskOutput());
    const auto found =
        std::search(output.begin(), output.end(), wave.data.begin(), wave.data.end());
    ASSERT_TRUE(found != output.end()) << "the file's samples are not in the device output ("
                                       << output.size() << " bytes written)";
    const auto isSilence = [silence](char byte) { return byte == silence; };
    const auto afterSound = found + static_cast<std::ptrdiff_t>(wave.data.size());
    EXPECT_TRUE(std::all_of(output.begin(), found, isSilence));
    EXPECT_TRUE(std::all_of(afterSound, output.end(), isSilence));
    const double bytesPerSecond = wave.rate * wave.channels * (wave.bitsPerSample / 8.0);
    EXPECT_LE((found - output.begin()) / bytesPerSecond, kMostSilenceSeconds);
    EXPECT_LE((output.end() - afterSound) / bytesPerSecond, kMostSilenceSeconds);
}

class DiskPlayerTest : public testing::Test {
  protected:
    void SetUp() override {
        std::error_code ignored;
        std::filesystem::remove(DiskOutput(), ignored);
    }
};

// Set in the process of this program that RerunInFreshProcess starts.
constexpr const char* kFreshProcessVariable = "SCAFFLE_DISK_PLAYER_FRESH_PROCESS";

// Runs this one test again in a new process of this program, in which no audio has started
// whatever earlier tests of this process did; its exit status, or -1.
int RerunInFreshProcess() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kFreshProcessVariable, "1", 1);
        ::execl("/proc/self/exe", "sdl_disk_player_tests", filter.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(DiskPlayerTest, AudioStartsAtTheFirstPlayNotBefore) {
    if (std::getenv(kFreshProcessVariable) == nullptr && SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        // An earlier test of this process started audio: check in a process of its own.
        EXPECT_EQ(RerunInFreshProcess(), 0);
        return;
    }
    SdlWavePlayer player;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    player.PlayToEnd(CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A start that fails (here for a driver SDL does not have) is not tried again at later cues:
// each try would load and probe the audio libraries anew. So even with a working driver back,
// the player stays silent.
TEST_F(DiskPlayerTest, FailedAudioStartNotRetriedAtLaterCues) {
    if (std::getenv(kFreshProcessVariable) == nullptr && SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        // Audio that an earlier test started would not be started again: a process of its own.
        EXPECT_EQ(RerunInFreshProcess(), 0);
        return;
    }
    const std::string cue = CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss);
    SdlWavePlayer player;
    {
        const ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
        player.PlayToEnd(cue);
    }
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio started without a driver";

    player.PlayToEnd(cue);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed start was tried again";
    EXPECT_FALSE(std::filesystem::exists(DiskOutput()));
}

// SDL's disk driver reads its settings at each open, so a scoped setting holds for one play.
TEST_F(DiskPlayerTest, AfterAStallTheNextCueTriesAFreshDevice) {
    TempDir dir;
    const std::string cue = CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss);
    const std::optional<WaveFile> wave = ReadWaveFile(cue);
    ASSERT_TRUE(wave.has_value());
    SdlWavePlayer player;

    double stalledPlay = 0;
    {
        // A minute per device buffer: the queue never drains while the test runs.
        const ScopedEnvironment delay("SDL_DISKAUDIODELAY", "60000");
        const ScopedEnvironment file("SDL_DISKAUDIOFILE", dir.File("stalled.raw"));
        const auto start = std::chrono::steady_clock::now();
        player.PlayToEnd(cue);
        stalledPlay = SecondsSince(start);
    }
    // Given up after the sound's length plus the two-second allowance, not a minute later.
    EXPECT_GE(stalledPlay, wave->Seconds() + 2.0 - kTimingTolerance);
    EXPECT_LT(stalledPlay, wave->Seconds() + 2.0 + 1.0);

    // The stuck device is left to itself; the driver works again for the next cue.
    player.PlayToEnd(cue);
    ExpectPlayedExactly(*wave, '\0');
}

TEST_F(DiskPlayerTest, PlayingSetsNoSigintOrSigtermHandler) {
    SdlWavePlayer player;
    player.PlayToEnd(CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss));
    ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "a handler is installed for signal " << signal;
    }
}

TEST_F(DiskPlayerTest, FifoOrFolderNeitherOpenedNorWaitedFor) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.wav"));
    SdlWavePlayer player;
    // Nobody writes to the FIFO: opening it for reading the usual way would never return.
    player.PlayToEnd(dir.File("pipe.wav"));
    player.PlayToEnd(dir.File("folder.wav"));
    EXPECT_FALSE(std::filesystem::exists(DiskOutput()));
}

struct CueCase {
    const char* name;
    Cue cue;
};

void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskCue : public DiskPlayerTest, public testing::WithParamInterface<CueCase> {};

TEST_P(DiskCue, SendsAllSamplesThenReturns) {
    const std::string path = CuePath(SCAFFLE_PROGRAM_DIR, GetParam().cue);
    const std::optional<WaveFile> wave = ReadWaveFile(path);
    ASSERT_TRUE(wave.has_value()) << path;

    const auto start = std::chrono::steady_clock::now();
    PlayWave(path);
    const double elapsed = SecondsSince(start);

    ExpectPlayedExactly(*wave, '\0');
    EXPECT_GE(elapsed, wave->Seconds() - kTimingTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cue, DiskCue,
                         testing::Values(CueCase{"Miss", Cue::Miss}, CueCase{"Solved", Cue::Solved},
                                         CueCase{"FigureComplete", Cue::FigureComplete}),
                         [](const auto& info) { return info.param.name; });

struct FormatCase {
    const char* name;
    int formatTag;
    int channels;
    int rate;
    int bitsPerSample;
    char silence;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

// A third of a second of varied, never silent bytes.
std::string PatternFor(const FormatCase& c) {
    const int bytes = c.rate * c.channels * (c.bitsPerSample / 8) / 3;
    std::string data;
    for (int i = 0; i < bytes; ++i) {
        data.push_back(static_cast<char>(1 + (i * 37 + i / 7) % 120));
    }
    return data;
}

class DiskFormat : public DiskPlayerTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(DiskFormat, PlaysUnchanged) {
    const FormatCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("tone.wav");
    WriteBytes(path, WaveBytes(c.formatTag, c.channels, c.rate, c.bitsPerSample, PatternFor(c)));
    const std::optional<WaveFile> wave = ReadWaveFile(path);
    ASSERT_TRUE(wave.has_value());
    SdlWavePlayer player;

    const auto start = std::chrono::steady_clock::now();
    player.PlayToEnd(path);
    const double elapsed = SecondsSince(start);

    ExpectPlayedExactly(*wave, c.silence);
    EXPECT_GE(elapsed, wave->Seconds() - kTimingTolerance);
}

INSTANTIATE_TEST_SUITE_P(Format, DiskFormat,
                         testing::Values(FormatCase{"Unsigned8Stereo11025", 1, 2, 11025, 8, '\x80'},
                                         FormatCase{"Signed16Stereo44100", 1, 2, 44100, 16, 0},
                                         FormatCase{"Float32Mono48000", 3, 1, 48000, 32, 0}),
                         [](const auto& info) { return info.param.name; });

struct RefusedCase {
    const char* name;
    std::string bytes;  // written to refused.wav; no file at all when it is "<none>"
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskRefused : public DiskPlayerTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(DiskRefused, OpensNoDevice) {
    TempDir dir;
    const std::string path = dir.File("refused.wav");
    if (GetParam().bytes != "<none>") {
        WriteBytes(path, GetParam().bytes);
    }
    SdlWavePlayer player;
    player.PlayToEnd(path);
    EXPECT_FALSE(std::filesystem::exists(DiskOutput()));

    // The player is still usable afterwards.
    const std::string cue = CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss);
    player.PlayToEnd(cue);
    ExpectPlayedExactly(*ReadWaveFile(cue), '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Files, DiskRefused,
    testing::Values(RefusedCase{"Missing", "<none>"}, RefusedCase{"Empty", ""},
                    RefusedCase{"Garbage", std::string(4096, '\x5a')},
                    RefusedCase{"CutInsideTheHeader", WaveBytes(1, 1, 22050, 16, "").substr(0, 30)},
                    RefusedCase{"NoSamples", WaveBytes(1, 1, 22050, 16, "")},
                    RefusedCase{"UnknownFormatTag", WaveBytes(0x1234, 1, 22050, 16, "abcdefgh")},
                    RefusedCase{"ZeroChannels", WaveBytes(1, 0, 22050, 16, "abcdefgh")}),
    [](const auto& info) { return info.param.name; });

// Unsigned 8-bit mono at 8000 Hz: 8 bytes of samples a millisecond.
constexpr int kBytesPerMillisecond = 8;

struct LengthCase {
    const char* name;
    std::uint32_t declaredBytes;  // what the header's data chunk claims
    int heldMilliseconds;         // the samples the file really holds
    std::uint64_t fileSize;       // the file is extended with zero bytes to this size, if larger
    bool plays;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskLength : public DiskPlayerTest, public testing::WithParamInterface<LengthCase> {};

// The decision rests on the declared length alone: a file holding only a fraction of a second
// is still refused when its header claims more than ten seconds.
TEST_P(DiskLength, TenSecondsAtMost) {
    const LengthCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("long.wav");
    std::string samples;
    for (int i = 0; i < c.heldMilliseconds * kBytesPerMillisecond; ++i) {
        samples.push_back(static_cast<char>(1 + (i * 37) % 120));
    }
    WriteBytes(path, WaveBytesDeclaring(1, 1, 8000, 8, c.declaredBytes, samples));
    if (c.fileSize > std::filesystem::file_size(path)) {
        std::filesystem::resize_file(path, c.fileSize);
    }
    SdlWavePlayer player;

    player.PlayToEnd(path);

    if (c.plays) {
        ExpectPlayedExactly({1, 1, 8000, 8, samples}, '\x80');
    } else {
        EXPECT_FALSE(std::filesystem::exists(DiskOutput())) << "a device was opened";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DiskLength,
    testing::Values(LengthCase{"ExactlyTenSeconds", 10000 * kBytesPerMillisecond, 300, 0, true},
                    LengthCase{"AMillisecondMore", 10001 * kBytesPerMillisecond, 300, 0, false},
                    // 37 hours at 8000 bytes a second, on a file that takes no room on disk.
                    LengthCase{"OneGibibyteFile", 1u << 30, 0, std::uint64_t{1} << 30, false},
                    LengthCase{"LargestDataChunk", 0xffffffffu, 300, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(DiskPlayerTest, AnAbsurdSampleRateIsRefused) {
    TempDir dir;
    const std::string path = dir.File("fast.wav");
    // A tenth of a second at four million frames a second: no sound card plays that.
    WriteBytes(path, WaveBytes(1, 1, 4'000'000, 8, std::string(400'000, '\x10')));
    SdlWavePlayer player;
    player.PlayToEnd(path);
    EXPECT_FALSE(std::filesystem::exists(DiskOutput()));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // SDL reads these when audio starts, which no test does before this point.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", DiskOutput().c_str(), 1);
    // Asks SDL for its signal handlers: the player must keep them out all the same.
    setenv("SDL_NO_SIGNAL_HANDLERS", "0", 1);
    return RUN_ALL_TESTS();
}
