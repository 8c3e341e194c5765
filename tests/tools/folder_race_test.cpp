// SPDX-License-Identifier: MIT
// The game's save and scaffle-pack build on one folder at once. One writer is held at its first
// rename (it has read what it replaces and holds the folder lock) while the other runs: the
// other says the folder is busy and changes nothing, or, once the first goes on, waits and then
// builds on the first one's change. No change is ever lost.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "phrases/sound_setting.h"
#include "storage/data_paths.h"
#include "storage/file_replace.h"
#include "storage/folder_lock.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"
#include "tests/tools/tool_run.h"
#include "tools/scaffle_pack/pack_build.h"

namespace {

// Armed in a child: the first rename of the process tells the test through heldFd and waits for
// a byte on releaseFd before it goes on.
int gHeldFd = -1;
int gReleaseFd = -1;

}  // namespace

// Every rename of the writers, which link their code into this program, comes here first.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (gHeldFd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto told = ::write(gHeldFd, &byte, 1);
        char go = 0;
        [[maybe_unused]] const auto heard = ::read(gReleaseFd, &go, 1);
        ::close(gHeldFd);
        ::close(gReleaseFd);
        gHeldFd = gReleaseFd = -1;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// What one writer ended with: "done", or its message.
using Writer = std::function<std::string()>;

// A writer running in a child process.
class Child {
  public:
    // Starts write; with hold, the child stops at its first rename until Release.
    Child(const Writer& write, bool hold) {
        int held[2], release[2], result[2];
        if (::pipe(held) != 0 || ::pipe(release) != 0 || ::pipe(result) != 0)
            throw std::runtime_error("cannot make a pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(held[0]);
            ::close(release[1]);
            ::close(result[0]);
            if (hold) {
                gHeldFd = held[1];
                gReleaseFd = release[0];
            } else {
                ::close(held[1]);
                ::close(release[0]);
            }
            const std::string said = write();
            [[maybe_unused]] const auto written = ::write(result[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(release[0]);
        ::close(result[1]);
        heldFd_ = held[0];
        releaseFd_ = release[1];
        resultFd_ = result[0];
        if (!hold) {
            ::close(releaseFd_);
            releaseFd_ = -1;
        }
    }
    ~Child() {
        Release();
        Finish();
    }
    // True once the child stands at its rename, lock held.
    bool WaitUntilHeld() {
        char byte = 0;
        return ::read(heldFd_, &byte, 1) == 1;
    }
    void Release() {
        if (releaseFd_ >= 0) {
            // A child that ended without waiting has closed its end.
            ::signal(SIGPIPE, SIG_IGN);
            const char go = 1;
            [[maybe_unused]] const auto written = ::write(releaseFd_, &go, 1);
            ::close(releaseFd_);
            releaseFd_ = -1;
        }
    }
    // What the writer said.
    std::string Finish() {
        if (pid_ <= 0)
            return said_;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(resultFd_, buffer, sizeof buffer)) > 0)
            said_.append(buffer, static_cast<std::size_t>(got));
        ::close(resultFd_);
        ::close(heldFd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return said_;
    }

  private:
    pid_t pid_ = -1;
    int heldFd_ = -1, releaseFd_ = -1, resultFd_ = -1;
    std::string said_;
};

// A program folder with a pack of five categories and the sound setting "On"; a second source
// folder holds the next version of the pack, with a sixth category record.
struct RaceScene {
    TempDir program, source, nextSource;

    RaceScene() {
        WriteSources(source.Path(), FiveCategorySources());
        EXPECT_TRUE(BuildPack(source.Path(), program.Path()).built);
        SourceFiles next = FiveCategorySources();
        next["categories.txt"] += "Thing | extra.sfp\n";
        next["extra.sfp.txt"] = "Kite\n";
        WriteSources(nextSource.Path(), next);
    }
    std::string Category() const { return ReadBytes(program.File("sfcat.sfc")); }
    long Records() const { return static_cast<long>(Category().size() / 190); }
    std::string Setting() const { return Category().substr(90, 3); }
};

std::string Said(const std::optional<std::string>& failure) {
    return failure ? *failure : "done";
}

Writer SaveOff(const RaceScene& scene) {
    return [&scene] { return Said(SaveSoundSetting(scene.program.Path(), false)); };
}

Writer Build(const RaceScene& scene) {
    return [&scene] {
        const BuildOutcome outcome = BuildPack(scene.nextSource.Path(), scene.program.Path());
        if (outcome.built)
            return std::string("done");
        return outcome.findings.empty() ? std::string("failed") : outcome.findings.back().message;
    };
}

struct RaceCase {
    const char* name;
    std::function<Writer(const RaceScene&)> first;   // held at its rename
    std::function<Writer(const RaceScene&)> second;  // runs while the first is held
    long records;                                    // afterwards
    std::string setting;                             // afterwards
    std::string_view busy;                           // what the second says
};

void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoWriters : public testing::TestWithParam<RaceCase> {};

// The first writer holds the folder for longer than the second waits: the second says so and
// changes nothing, the first's change arrives whole.
TEST_P(TwoWriters, SecondSaysBusyAndChangesNothing) {
    RaceScene scene;
    Child first(GetParam().first(scene), true);
    ASSERT_TRUE(first.WaitUntilHeld());
    const auto before = Snapshot(scene.program.Path());

    EXPECT_THAT(GetParam().second(scene)(), HasSubstr(std::string(GetParam().busy)));
    EXPECT_EQ(Snapshot(scene.program.Path()), before);

    first.Release();
    EXPECT_EQ(first.Finish(), "done");
    EXPECT_EQ(scene.Records(), GetParam().records);
    EXPECT_EQ(scene.Setting(), GetParam().setting);
}

// The first writer goes on while the second waits for the lock: the second then reads the
// first one's result, so the folder holds both changes.
TEST_P(TwoWriters, SecondWaitsAndKeepsBothChanges) {
    RaceScene scene;
    Child first(GetParam().first(scene), true);
    ASSERT_TRUE(first.WaitUntilHeld());
    Child second(GetParam().second(scene), false);
    first.Release();
    EXPECT_EQ(first.Finish(), "done");
    EXPECT_EQ(second.Finish(), "done");
    EXPECT_EQ(scene.Records(), 6);
    EXPECT_EQ(scene.Setting(), "Off");
}

INSTANTIATE_TEST_SUITE_P(
    , TwoWriters,
    testing::Values(RaceCase{"SaveFirst", SaveOff, Build, 5, "Off", kFolderBusy},
                    RaceCase{"BuildFirst", Build, SaveOff, 6, "On ", kSaveFolderBusy}),
    [](const auto& info) { return std::string(info.param.name); });

// Two games exiting at once: the second save waits for the first or says the folder is busy;
// the temporary of the one held is never taken for a leftover.
TEST(FolderRace, TwoSavesAtOnceLeaveEachOthersTemporary) {
    RaceScene scene;
    Child first(SaveOff(scene), true);
    ASSERT_TRUE(first.WaitUntilHeld());
    const auto before = Snapshot(scene.program.Path());
    const auto second = SaveSoundSetting(scene.program.Path(), true);
    EXPECT_THAT(Said(second),
                HasSubstr("Could not save the sound setting in " + scene.program.File("sfcat.sfc") +
                          ": " + std::string(kSaveFolderBusy)));
    EXPECT_EQ(Snapshot(scene.program.Path()), before);
    first.Release();
    EXPECT_EQ(first.Finish(), "done");
    EXPECT_EQ(scene.Setting(), "Off");

    // The same, with the second save waiting for the first to end.
    Child held([&scene] { return Said(SaveSoundSetting(scene.program.Path(), true)); }, true);
    ASSERT_TRUE(held.WaitUntilHeld());
    Child waiting(SaveOff(scene), false);
    held.Release();
    EXPECT_EQ(held.Finish(), "done");
    EXPECT_EQ(waiting.Finish(), "done");
    EXPECT_EQ(scene.Setting(), "Off");
    EXPECT_EQ(scene.program.Names().size(), Snapshot(scene.program.Path()).size());
}

// A shell takes the same lock with flock(1) on the folder.
TEST(FolderRace, ShellFlockOnTheFolderKeepsTheBuildOut) {
    RaceScene scene;
    const auto before = Snapshot(scene.program.Path());
    const std::string folder = ShellQuoted(scene.program.Path());
    const std::string command = "flock " + folder + " sleep 4 >/dev/null 2>&1 & sleep 0.5; " +
                                "flock -n " + folder + " true && echo free";
    FILE* shell = ::popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char line[16] = {};
    const bool free = std::fgets(line, sizeof line, shell) != nullptr;
    ASSERT_FALSE(free) << "the shell did not hold the lock";
    const BuildOutcome outcome = BuildPack(scene.nextSource.Path(), scene.program.Path());
    ::pclose(shell);
    EXPECT_FALSE(outcome.built);
    ASSERT_FALSE(outcome.findings.empty());
    EXPECT_EQ(outcome.findings.back().message, std::string(kFolderBusy));
    EXPECT_EQ(Snapshot(scene.program.Path()), before);
}

}  // namespace
