// SPDX-License-Identifier: MIT
// PlayWave loads the SDL player from its module at the first sound, and only then: this
// program does not link SDL, so whatever of it is mapped, the player's loading put there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/cues.h"
#include "sound/module_wave_player.h"
#include "sound/play_wave.h"
#include "tests/support/data_files.h"
#include "tests/support/mapped_files.h"
#include "tests/support/temp_dir.h"

namespace {

std::string MissCue() {
    return CuePath(SCAFFLE_PROGRAM_DIR, Cue::Miss);
}

// First in this program, so nothing has played yet.
TEST(SoundLoadingTest, AudioStackIsNotMappedUntilSoundPlays) {
    ASSERT_EQ(MappedAudioLibrary(), "") << "mapped at start-up";

    TempDir dir;
    WriteBytes(dir.File("notes.txt"), "not a sound");
    PlayWave("");
    PlayWave(dir.File("notes.txt"));
    PlayWave(dir.File("missing.wav"));
    EXPECT_EQ(MappedAudioLibrary(), "") << "mapped for a path that plays nothing";

    PlayWave(MissCue());
    EXPECT_NE(MappedFile("scaffle95-sdl-player.so"), "");
    EXPECT_NE(MappedFile("libSDL2"), "");
}

TEST(SoundLoadingTest, BuildPlacesTheModuleBesideTheProgram) {
    EXPECT_TRUE(std::filesystem::is_regular_file(SdlPlayerModulePath())) << SdlPlayerModulePath();
    ModuleWavePlayer player(SdlPlayerModulePath());
    player.PlayToEnd(MissCue());
    EXPECT_TRUE(player.Loaded());
}

struct ModuleCase {
    const char* name;
    // The module path to try, given a scratch directory.
    std::string (*path)(const TempDir& dir);
};

void PrintTo(const ModuleCase& c, std::ostream* out) {
    *out << c.name;
}

class Unloadable : public testing::TestWithParam<ModuleCase> {};

TEST_P(Unloadable, SilentNotRetried) {
    TempDir dir;
    ModuleWavePlayer player(GetParam().path(dir));
    const auto start = std::chrono::steady_clock::now();
    player.PlayToEnd(MissCue());
    player.PlayToEnd(MissCue());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(player.Loaded());
    EXPECT_LT(elapsed.count(), 0.2) << "nothing played, so nothing was waited for";
}

INSTANTIATE_TEST_SUITE_P(
    Modules, Unloadable,
    testing::Values(
        ModuleCase{"NoPath", [](const TempDir&) { return std::string(); }},
        ModuleCase{"Missing", [](const TempDir& d) { return d.File("scaffle95-sdl-player.so"); }},
        ModuleCase{"Empty",
                   [](const TempDir& d) {
                       WriteBytes(d.File("empty.so"), "");
                       return d.File("empty.so");
                   }},
        ModuleCase{"NotALibrary",
                   [](const TempDir& d) {
                       WriteBytes(d.File("garbage.so"), std::string(4096, '\x7f'));
                       return d.File("garbage.so");
                   }},
        ModuleCase{"ADirectory", [](const TempDir& d) { return d.Path(); }},
        // Relative names would be searched for on the library path.
        ModuleCase{"RelativeName", [](const TempDir&) { return std::string("libm.so.6"); }},
        // The real module, named from the working folder: dlopen would load it.
        ModuleCase{"RealModuleByPath",
                   [](const TempDir&) {
                       return "./" + std::filesystem::relative(SdlPlayerModulePath()).string();
                   }},
        // A real library, already loaded, that has no player to give.
        ModuleCase{"NoPlayerInLibrary", [](const TempDir&) { return MappedFile("libstdc++"); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // No sound card is needed; a driver chosen by the caller stays.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RUN_ALL_TESTS();
}
