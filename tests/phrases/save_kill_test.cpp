// SPDX-License-Identifier: MIT
// The save, killed with SIGKILL at random moments over its whole run: the category file is always
// byte for byte the old or the new one, and what a killed save leaves behind goes at the next.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "phrases/sound_setting.h"
#include "storage/data_paths.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 1000;

// Temporary files of the category file in dir, of this version's naming or an earlier one's.
std::set<std::string> TempFilesIn(const TempDir& dir) {
    std::set<std::string> temps;
    for (const std::string& name : dir.Names()) {
        if (name.rfind("sfcat.sfc.tmp-", 0) == 0 || name.rfind("sfcat.sfc.saving-", 0) == 0)
            temps.insert(name);
    }
    return temps;
}

// Starts the save in a child process and returns once the child is about to call it.
pid_t StartSave(const DataPaths& paths, bool soundsOn) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const char go = 1;
        if (::write(ready[1], &go, 1) != 1)
            ::_exit(2);
        ::_exit(SaveSoundSetting(paths, soundsOn) ? 1 : 0);
    }
    ::close(ready[1]);
    char go = 0;
    if (child > 0 && ::read(ready[0], &go, 1) != 1)
        return -1;
    ::close(ready[0]);
    return child;
}

// How long a save takes in a child, from its start to the child's end: the median of a few,
// each toggling the setting, so one slow disk flush does not stretch it.
Clock::duration TypicalSave(const DataPaths& paths) {
    std::vector<Clock::duration> times;
    for (int i = 0; i < 21; ++i) {
        const pid_t child = StartSave(paths, i % 2 == 0);
        const auto start = Clock::now();
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << "a save in a child process failed";
            return {};
        }
        times.push_back(Clock::now() - start);
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

void SpinFor(Clock::duration wait) {
    const auto until = Clock::now() + wait;
    while (Clock::now() < until) {
    }
}

TEST(SaveKillTest, OldOrNewFileStaysAndNextSaveClearsUp) {
    TempDir dir;
    const DataPaths paths(dir.Path());
    WriteBytes(paths.CategoryFile(),
               CategoryFileBytes({{"Person", "person.sfp", "On"}, {"Movies", "movies.sfp", ""}}));
    const std::string on = ReadBytes(paths.CategoryFile());
    std::string off = on;
    off.replace(90, 100, PadField("Off", 100));

    // Kills fall anywhere from the moment the child starts its save to a little past its end.
    const Clock::duration span = TypicalSave(paths) * 3 / 2;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<Clock::rep> delay(0, span.count());

    int torn = 0, killedMidway = 0, leftoversMade = 0, leftoversAfterASave = 0;
    for (int run = 0; run < kKills; ++run) {
        const std::string before = ReadBytes(paths.CategoryFile());
        const std::set<std::string> tempsBefore = TempFilesIn(dir);
        const pid_t child = StartSave(paths, before == off);
        ASSERT_GT(child, 0);
        SpinFor(Clock::duration(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string after = ReadBytes(paths.CategoryFile());
        if (after != on && after != off)
            ++torn;
        const std::set<std::string> temps = TempFilesIn(dir);
        if (WIFSIGNALED(status)) {
            ++killedMidway;
            leftoversMade += static_cast<int>(std::count_if(
                temps.begin(), temps.end(),
                [&](const std::string& name) { return tempsBefore.count(name) == 0; }));
        } else {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the save failed in run " << run;
            // A save that ran to its end removed what earlier killed ones left.
            leftoversAfterASave += static_cast<int>(temps.size());
        }
    }
    // A save that changes nothing writes nothing, so the last one toggles the setting too.
    ASSERT_EQ(SaveSoundSetting(paths, ReadBytes(paths.CategoryFile()) == off), std::nullopt);

    std::cout << "kill during save (seed " << seed << "): " << kKills << " runs, " << killedMidway
              << " killed before they ended, " << torn << " torn files, " << leftoversMade
              << " temporary files left by killed saves, " << leftoversAfterASave
              << " found after a save that ran to its end, " << TempFilesIn(dir).size()
              << " after the last save\n";
    EXPECT_EQ(torn, 0) << "seed " << seed;
    EXPECT_EQ(leftoversAfterASave, 0) << "seed " << seed;
    EXPECT_TRUE(TempFilesIn(dir).empty()) << "seed " << seed;
    // The kills must really fall inside saves, or the test shows nothing.
    EXPECT_GT(killedMidway, kKills / 10) << "seed " << seed;
    EXPECT_GT(leftoversMade, 0) << "no kill fell between the temporary file and the rename";
}

}  // namespace
