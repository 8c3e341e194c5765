// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <string_view>
#include <vector>

#include "sound/cues.h"
#include "tests/sound/wave_file.h"
#include "tests/support/temp_dir.h"

namespace {

struct SoundCase {
    std::string file;
    double longestSeconds;
};

// The window freezes while a cue plays, so none lasts long; the miss cue, heard most, least.
double LongestSeconds(std::string_view file) {
    // Names are matched exactly, so a cue file not listed here falls through to the loosest limit,
    // two seconds.
    if (file == "draw.wav")
        return 0.6;
    if (file == "dead.wav")
        return 1.5;
    return 2.0;
}

// The wave file of every cue in the cue list.
std::vector<SoundCase> CueFiles() {
    // Built from kCues, so a cue added to that list goes through every SoundFileTest without a
    // change here.
    std::vector<SoundCase> cases;
    for (const Cue cue : kCues) {
        const std::string file(CueFileName(cue));
        cases.push_back({file, LongestSeconds(file)});
    }
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the file name in failure messages.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.file;
}

// The index counts samples, not bytes: sample 3 is read from bytes 6 and 7. The cast restores the
// sign, so the bytes ff ff, read as 65535, become -1. Nothing checks the range here; callers keep
// index below data.size() / 2.
std::int16_t SampleAt(const std::string& data, std::size_t index) {
    return static_cast<std::int16_t>(LittleEndian(data, index * 2, 2));
}

class SoundFileTest : public testing::TestWithParam<SoundCase> {
  protected:
    std::string SourcePath() const {
        return std::string(SCAFFLE_SOUNDS_SOURCE_DIR) + "/" + GetParam().file;
    }
};

TEST_P(SoundFileTest, IsShortSixteenBitMonoAt22050) {
    const std::optional<WaveFile> wave = ReadWaveFile(SourcePath());
    ASSERT_TRUE(wave.has_value()) << SourcePath();
    EXPECT_EQ(wave->formatTag, 1);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->rate, 22050);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_GT(wave->Seconds(), 0.1);
    EXPECT_LE(wave->Seconds(), GetParam().longestSeconds);
    // Two seconds of this format take 22050 * 2 * 2 = 88200 bytes, so even the longest cue allowed
    // fits under 102400 with its header.
    EXPECT_LT(std::filesystem::file_size(SourcePath()), 100u * 1024u);
}

TEST_P(SoundFileTest, StartsAndEndsSilentUnclipped) {
    const std::optional<WaveFile> wave = ReadWaveFile(SourcePath());
    ASSERT_TRUE(wave.has_value()) << SourcePath();
    const std::size_t count = wave->data.size() / 2;
    // Must stop the test on an empty file: count - 1 below would wrap around to a huge index.
    ASSERT_GT(count, 0u);
    EXPECT_EQ(SampleAt(wave->data, 0), 0);
    EXPECT_EQ(SampleAt(wave->data, count - 1), 0);
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(SampleAt(wave->data, i))));
    }
    EXPECT_LT(peak, 32000) << "clipped";
    EXPECT_GT(peak, 8000) << "too quiet to hear";
}

// The samples rest on sin, exp and pow, which another maths library may round a last bit
// differently: each sample may be off by a few steps of the 16-bit scale, no more.
TEST_P(SoundFileTest, IsWhatTheGeneratorMakes) {
    constexpr int kTolerance = 4;
    TempDir dir;
    // The quotes let a path with spaces reach the generator as a single argument.
    const std::string command =
        std::string("'") + SCAFFLE_GENERATE_SOUNDS + "' '" + dir.Path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::optional<WaveFile> generated = ReadWaveFile(dir.File(GetParam().file));
    const std::optional<WaveFile> committed = ReadWaveFile(SourcePath());
    ASSERT_TRUE(generated.has_value());
    ASSERT_TRUE(committed.has_value());
    EXPECT_EQ(generated->formatTag, committed->formatTag);
    EXPECT_EQ(generated->channels, committed->channels);
    EXPECT_EQ(generated->rate, committed->rate);
    ASSERT_EQ(generated->bitsPerSample, 16);
    ASSERT_EQ(committed->bitsPerSample, 16);
    // The loop below indexes both files by the committed length, so unequal sizes have to end the
    // test first.
    ASSERT_EQ(generated->data.size(), committed->data.size())
        << GetParam().file << " differs from the generator's output; run generate_sounds "
        << "data/sounds and commit the result";
    for (std::size_t i = 0; i < committed->data.size() / 2; ++i) {
        // An assertion rather than an expectation, so a changed sound reports its first bad sample
        // and not thousands. A difference of 4 passes, 5 fails.
        ASSERT_NEAR(SampleAt(generated->data, i), SampleAt(committed->data, i), kTolerance)
            << GetParam().file << " sample " << i << " differs from the generator's output; "
            << "run generate_sounds data/sounds and commit the result";
    }
}

TEST_P(SoundFileTest, IsCopiedToTheProgramDirectory) {
    const std::string copy = std::string(SCAFFLE_PROGRAM_DIR) + "/" + GetParam().file;
    // Compared inside EXPECT_TRUE so that a mismatch prints the path and not two binary files.
    EXPECT_TRUE(ReadBytes(copy) == ReadBytes(SourcePath())) << copy;
}

// Test names may not contain a dot, so the extension is cut off: "dead.wav" becomes "dead".
INSTANTIATE_TEST_SUITE_P(Cues, SoundFileTest, testing::ValuesIn(CueFiles()), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

// PlayWave plays only a path that ends in "wav" in any letter case, and the program directory
// holds one file per name, whatever its letter case.
TEST(CueListTest, EveryCueHasAWaveFileOfItsOwn) {
    std::set<std::string> seen;
    for (const Cue cue : kCues) {
        const std::string file(CueFileName(cue));
        // Requires a name before the extension, and keeps size() - 4 from wrapping around on the
        // next line.
        ASSERT_GT(file.size(), 4u) << file;
        EXPECT_EQ(file.substr(file.size() - 4), ".wav") << file;
        std::string lower = file;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Insertion fails when the lower-case name is already there, so "Clap.wav" and "clap.wav"
        // would count as one file.
        EXPECT_TRUE(seen.insert(lower).second) << file << " serves two cues";
        EXPECT_EQ(CuePath(DataPaths(SCAFFLE_PROGRAM_DIR), cue),
                  std::string(SCAFFLE_PROGRAM_DIR) + "/" + file);
    }
}

}  // namespace
