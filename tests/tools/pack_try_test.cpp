// SPDX-License-Identifier: MIT
// scaffle-pack try, with a script standing in for the game: it records the files of the program
// directory it was started in and ends with a chosen status.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Runs scaffle-pack as a child process on throwaway folders and judges it by its exit status, its
// two output streams and what is left on disk. TryScene makes the folders; its Shell and Try turn
// them into a shell prefix and an argument list, which RunTool takes together. The script below
// plays the game and answers through files named after TRY_RECORD, so a record exists only if the
// tool really started it. The signal tests fork the tool themselves, as they need its process id.
// Where a folder must stay untouched, a Snapshot from before the run is compared with one from
// after it.
constexpr const char* kFakeGame =
    "#!/bin/sh\n"
    "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
    "echo \"$here\" >\"$TRY_RECORD.dir\"\n"
    "ls -A \"$here\" >\"$TRY_RECORD\"\n"
    "cp \"$here/sfcat.sfc\" \"$TRY_RECORD.sfc\"\n"
    "if [ -n \"$TRY_WAIT\" ]; then\n"
    "    trap 'echo TERM >>\"$TRY_RECORD.signal\"; exit 9' TERM\n"
    "    : >\"$TRY_WAIT\"\n"
    "    while :; do sleep 0.05; done\n"
    "fi\n"
    "exit \"${TRY_STATUS:-0}\"\n";

// A game folder as an install leaves it: the game, its wave files and its own pack.
struct TryScene {
    // tmp is handed to the tool as TMPDIR, so an empty tmp after a run means that try removed its
    // working folder. record is a folder apart, because the script's notes would spoil that check
    // if they landed in tmp.
    TempDir game, source, record, tmp;

    // Builds a scene that a plain try can play. A test that wants a fault changes one file
    // afterwards and runs the tool only then.
    TryScene() {
        WriteBytes(game.File("fake-game"), kFakeGame);
        // The tool starts this file as a program, so it needs the execute bit; owner_all sets the
        // mode to 0700.
        fs::permissions(game.File("fake-game"), fs::perms::owner_all);
        for (const char* wave : {"draw.wav", "clap.wav", "dead.wav"})
            WriteBytes(game.File(wave), std::string("RIFF ") + wave);
        // The installed pack has one phrase file, own.sfp, a name the five-category source does
        // not produce, so a copy carried into the try folder would stand out in the listing.
        WriteBytes(game.File("sfcat.sfc"), CategoryFileBytes({{"Person", "own.sfp", "Off"}}));
        WriteBytes(game.File("own.sfp"), PhraseFileBytes({"Shipped Phrase"}));
        WriteSources(source.Path(), FiveCategorySources());
    }
    // Returns shell text that goes before the command. extra joins the same export, so
    // "TRY_STATUS=7" reaches the script through the tool's environment. The text ends in "; ",
    // which lets a caller add further shell commands behind it, as TryCopy does with ulimit.
    std::string Shell(const std::string& extra = "") const {
        return "export TMPDIR=" + ShellQuoted(tmp.Path()) +
               " TRY_RECORD=" + ShellQuoted(record.File("files")) + " " + extra + "; ";
    }
    // Options go between the game and the source folder. With {"--keep", "k"} the list is try,
    // --game, the script, --keep, k, source, so k is read as the value of --keep and the source
    // stays the last operand.
    std::vector<std::string> Try(std::vector<std::string> options = {}) const {
        std::vector<std::string> args{"try", "--game", game.File("fake-game")};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(source.Path());
        return args;
    }
};

TEST(PackTry, GamePlaysInAFolderOfItsOwnRemovedAfterwards) {
    TryScene scene;
    const auto gameBefore = Snapshot(scene.game.Path());

    // 7 differs from the tool's own failure status 1, so finding it again proves that it came from
    // the game.
    const ToolRun run = RunTool(scene.Try(), scene.Shell("TRY_STATUS=7"));

    EXPECT_EQ(run.exitCode, 7) << run.err;
    // "ls -A" shows dot files too, so this exact listing also proves that the folder held no
    // hidden file and no own.sfp.
    EXPECT_EQ(ReadBytes(scene.record.File("files")),
              "clap.wav\ndead.wav\ndraw.wav\nfake-game\nmovies.sfp\nperson.sfp\nplace.sfp\n"
              "sfcat.sfc\nthing.sfp\ntv.sfp\n");
    // The script copied the category file out while it ran, because its folder is gone by now. The
    // file begins with the name of its first category.
    EXPECT_EQ(ReadBytes(scene.record.File("files.sfc")).substr(0, 6), "Person");
    const std::string folder = ReadBytes(scene.record.File("files.dir"));
    EXPECT_THAT(folder, testing::StartsWith(scene.tmp.Path() + "/scaffle-pack-try-"));
    // echo ended the recorded path with a newline. It has to come off first: with it, the path
    // would name nothing and the check would pass even if the folder were still there.
    EXPECT_FALSE(fs::exists(folder.substr(0, folder.size() - 1)));
    // Looks wider than the check above: anything else the tool left under TMPDIR would fail here.
    EXPECT_TRUE(fs::is_empty(scene.tmp.Path()));
    EXPECT_EQ(Snapshot(scene.game.Path()), gameBefore);
    EXPECT_THAT(run.out, HasSubstr("playing the pack of " + scene.source.Path()));
}

TEST(PackTry, StatusZeroPassesThroughAndWarningsArePrinted) {
    TryScene scene;
    WriteBytes(scene.source.File("thing.sfp.txt"), "Umbrella\n42\n");
    const ToolRun run = RunTool(scene.Try(), scene.Shell());
    // TRY_STATUS is not set here, and the script's ${TRY_STATUS:-0} turns that into 0.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("thing.sfp.txt:2: warning: the phrase \"42\" holds no letter"));
    EXPECT_TRUE(fs::exists(scene.record.File("files")));
}

TEST(PackTry, PackWithErrorsIsRefusedBeforeAnythingStarts) {
    TryScene scene;
    // "Ł" has no place in Windows-1252, the encoding of the phrases, so this is an error and not a
    // warning. It opens the second line, hence the 2:1 in the message.
    WriteBytes(scene.source.File("thing.sfp.txt"), "Umbrella\nŁódź\n");
    const auto gameBefore = Snapshot(scene.game.Path());
    const ToolRun run = RunTool(scene.Try(), scene.Shell());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("thing.sfp.txt:2:1: error: \"Ł\" (U+0141)"));
    EXPECT_THAT(run.err, HasSubstr("nothing was started"));
    // No record means that the script never ran; the exit status alone could not show that.
    EXPECT_FALSE(fs::exists(scene.record.File("files")));
    EXPECT_TRUE(fs::is_empty(scene.tmp.Path()));
    EXPECT_EQ(Snapshot(scene.game.Path()), gameBefore);
}

TEST(PackTry, KeepBuildsIntoTheFolderGivenAndLeavesIt) {
    TryScene scene;
    TempDir kept;
    // The folder "pack" does not exist yet, so this run also covers try making it.
    const ToolRun run = RunTool(scene.Try({"--keep", kept.File("pack")}), scene.Shell());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The game ran in the kept folder itself and not in a temporary copy of it.
    EXPECT_EQ(ReadBytes(scene.record.File("files.dir")), kept.File("pack") + "\n");
    EXPECT_TRUE(fs::exists(kept.File("pack/sfcat.sfc")));
    EXPECT_TRUE(fs::exists(kept.File("pack/fake-game")));
    EXPECT_TRUE(fs::exists(kept.File("pack/draw.wav")));

    // A second try into the same folder replaces the pack as a rebuild does.
    WriteBytes(scene.source.File("tv.sfp.txt"), "Frasier\n");
    // Gives the option as "--keep=DIR", while the first run used two separate words, so both
    // spellings are covered.
    EXPECT_EQ(RunTool(scene.Try({"--keep=" + kept.File("pack")}), scene.Shell()).exitCode, 0);
    EXPECT_EQ(ReadBytes(kept.File("pack/tv.sfp")), PhraseFileBytes({"Frasier"}));
}

TEST(PackTry, KeepingThePackInTheGamesOwnFolderIsRefused) {
    TryScene scene;
    const auto gameBefore = Snapshot(scene.game.Path());
    // The source produces an sfcat.sfc, a name the game folder already holds, so building there
    // would replace the installed pack.
    const ToolRun run = RunTool(scene.Try({"--keep", scene.game.Path()}), scene.Shell());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("is the game's own folder"));
    EXPECT_EQ(Snapshot(scene.game.Path()), gameBefore);
}

TEST(PackTry, MissingGameIsNamed) {
    TryScene scene;
    // The arguments are written out because Try would name the script that does exist.
    const ToolRun run = RunTool(
        {"try", "--game", scene.game.File("no-such-game"), scene.source.Path()}, scene.Shell());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("no-such-game: there is no game program there"));
    EXPECT_TRUE(fs::is_empty(scene.tmp.Path()));
}

// Starts a try whose game waits for a signal; returns once the game plays, or -1.
pid_t StartTryUntilTheGamePlays(const TryScene& scene) {
    // The script creates this file only after it has set its TERM trap. Once the file is there, a
    // SIGTERM can no longer reach the script before it is ready to answer.
    const std::string started = scene.record.File("started");
    // Forked here and not run through RunTool, because the caller needs the process id for kill
    // and waitpid while the tool is still running.
    const pid_t tool = ::fork();
    // The child sets its environment and becomes the tool. _exit is reached only if execl fails;
    // unlike exit, it runs none of the exit handlers and flushes none of the buffers the child
    // shares in copy with the test program. 127 is the shells' status for a command that was not
    // found.
    if (tool == 0) {
        ::setenv("TMPDIR", scene.tmp.Path().c_str(), 1);
        ::setenv("TRY_RECORD", scene.record.File("files").c_str(), 1);
        ::setenv("TRY_WAIT", started.c_str(), 1);
        ::execl(SCAFFLE_PACK_PATH, "scaffle-pack", "try", "--game",
                scene.game.File("fake-game").c_str(), scene.source.Path().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits at most 400 times 25 ms, which is 10 seconds, and stops as soon as the file appears.
    for (int i = 0; i < 400 && !fs::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // A failed fork ends in -1 as well, since no game is there to create the file.
    return fs::exists(started) ? tool : -1;
}

TEST(PackTry, SigtermEndsTheGameFirstAndRemovesTheFolder) {
    TryScene scene;
    const pid_t tool = StartTryUntilTheGamePlays(scene);
    ASSERT_GT(tool, 0) << "the game did not start";

    ::kill(tool, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    // The tool must end by exiting. Had the signal killed it, it could not have removed its
    // folder.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);  // the game's own answer to the signal
    // kill went to the tool's process alone, so the script's trap ran because the tool passed the
    // signal on.
    EXPECT_EQ(ReadBytes(scene.record.File("files.signal")), "TERM\n");
    EXPECT_TRUE(fs::is_empty(scene.tmp.Path()));
}

// A terminal that hangs up ends the game, and try still removes its folder.
TEST(PackTry, HangUpEndsTheGameAndRemovesTheFolder) {
    TryScene scene;
    const pid_t tool = StartTryUntilTheGamePlays(scene);
    ASSERT_GT(tool, 0) << "the game did not start";
    ::kill(tool, SIGHUP);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    ASSERT_TRUE(WIFEXITED(status));
    // The script has no trap for SIGHUP and so no answer of its own, unlike the 9 after SIGTERM.
    // 128 + 1 = 129 is the usual shell status for an end by that signal.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
    EXPECT_TRUE(fs::is_empty(scene.tmp.Path()));
}

// "try ... 2>&1 | head -n 1": the warnings go into a pipe nobody reads any more; the game
// still plays, and the folder still goes.
TEST(PackTry, WarningsIntoAClosedPipeStillPlayAndCleanUp) {
    TryScene scene;
    // The warning about "42" gives the tool something to write into the closed pipe.
    WriteBytes(scene.source.File("thing.sfp.txt"), "Umbrella\n42\n");
    const auto [status, out] = RunIntoClosedPipe(
        scene.Try(), 2,
        {"TMPDIR=" + scene.tmp.Path(), "TRY_RECORD=" + scene.record.File("files"), "TRY_STATUS=7"});
    // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. The
    // game's 7 shows that the tool lived through it and waited for the game.
    EXPECT_EQ(status, 7) << out;
    EXPECT_TRUE(fs::exists(scene.record.File("files")));
    EXPECT_TRUE(fs::is_empty(scene.tmp.Path()));
}

TEST(PackTry, TheSoundPlayerGoesBesideTheGameCopy) {
    TryScene scene;
    // The literal is split because a hex escape takes every hex digit that follows: in "\x7FELF"
    // the E would be read as part of the number.
    WriteBytes(scene.game.File("scaffle95-sdl-player.so"),
               "\x7F"
               "ELF module");
    const ToolRun run = RunTool(scene.Try(), scene.Shell());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // In the sorted listing the module stands right after place.sfp, so one substring covers both
    // its presence and its neighbours.
    EXPECT_THAT(
        ReadBytes(scene.record.File("files")),
        HasSubstr("fake-game\nmovies.sfp\nperson.sfp\nplace.sfp\nscaffle95-sdl-player.so\n"));
}

// A game folder whose files cannot be copied: try says which, starts nothing and leaves
// nothing behind.
struct CopyCase {
    const char* name;
    // Damages the game folder after TryScene has filled it and before the test takes its snapshot.
    std::function<void(const TryScene&)> setUp;
    // Shell commands that run after the exports and before the tool, in the same shell, so a limit
    // set here holds for the tool.
    std::string shellPrefix;
    std::string message;  // after "cannot copy GAME_FOLDER/"
};

// GoogleTest finds this overload through the type's namespace and prints the case by name in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class TryCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(TryCopy, FailureStartsNothing) {
    TryScene scene;
    // Has to come before the snapshot, which must hold the damaged folder for the comparison at
    // the end to mean anything.
    GetParam().setUp(scene);
    const auto gameBefore = Snapshot(scene.game.Path());
    const ToolRun run = RunTool(scene.Try(), scene.Shell() + GetParam().shellPrefix);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("scaffle-pack: cannot copy " + scene.game.Path() + "/" +
                                   GetParam().message));
    EXPECT_THAT(run.err, HasSubstr("; nothing was started\n"));
    // The "playing the pack" line must not appear when nothing plays.
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(scene.record.File("files")));
    EXPECT_TRUE(fs::is_empty(scene.tmp.Path()));
    EXPECT_EQ(Snapshot(scene.game.Path()), gameBefore);
}

// The empty first argument leaves out a prefix, and the last one appends the case name, as in
// TryCopy.FailureStartsNothing/WaveThatIsAFolder.
INSTANTIATE_TEST_SUITE_P(, TryCopy,
                         testing::Values(CopyCase{"WaveThatIsAFolder",
                                                  [](const TryScene& s) {
                                                      // The file has to go first, since create_directory
                                                      // cannot put a folder in the place of a file.
                                                      fs::remove(s.game.File("clap.wav"));
                                                      fs::create_directory(s.game.File("clap.wav"));
                                                  },
                                                  "", "clap.wav into "},
                                         CopyCase{"WaveOverTheFileSizeLimit",
                                                  [](const TryScene& s) {
                                                      // The wave is 4 + 65536 = 65540 bytes. "ulimit -f
                                                      // 16" allows 8 or 16 KiB, depending on the shell's
                                                      // block size, so the copy fails either way. The
                                                      // limit binds only the tool's shell, so the test
                                                      // itself can still write the file.
                                                      WriteBytes(
                                                          s.game.File("draw.wav"),
                                                          "RIFF" + std::string(64 << 10, 'w'));
                                                  },
                                                  "ulimit -f 16; ", "draw.wav into "}),
                         [](const auto& info) { return std::string(info.param.name); });

// --keep into a folder that holds files of the player's under the names try writes: try
// refuses before anything is written, and every file, and every file a link there names, keeps
// its bytes.
struct KeepCase {
    const char* name;
    // Fills the folder to be kept; elsewhere is there for the cases that need a link target
    // outside it.
    std::function<void(const TempDir& kept, const TempDir& elsewhere)> setUp;
    std::string message;  // after "scaffle-pack: KEPT/"
};

void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class TryKeep : public testing::TestWithParam<KeepCase> {};

TEST_P(TryKeep, RefusesForeignFiles) {
    TryScene scene;
    TempDir kept, elsewhere;
    WriteBytes(elsewhere.File("song.wav"), "RIFF the player's song");
    GetParam().setUp(kept, elsewhere);
    const auto keptBefore = Snapshot(kept.Path());
    // elsewhere is watched too: a write through a link would change song.wav there.
    const auto elsewhereBefore = Snapshot(elsewhere.Path());
    const auto namesBefore = kept.Names();

    const ToolRun run = RunTool(scene.Try({"--keep", kept.Path()}), scene.Shell());

    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Compares the whole of standard error, so a second complaint or a stray warning would fail
    // the test.
    EXPECT_EQ(run.err, "scaffle-pack: " + kept.Path() + "/" + GetParam().message +
                           "\nscaffle-pack: nothing was written and nothing was started\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(scene.record.File("files")));
    EXPECT_EQ(Snapshot(kept.Path()), keptBefore);
    EXPECT_EQ(kept.Names(), namesBefore);
    EXPECT_EQ(Snapshot(elsewhere.Path()), elsewhereBefore);
}

const char* const kNotWrittenByTry =
    ": a file of that name is there that try did not write; move it away or keep the pack in "
    "another folder";
// Links get a message of their own, since the danger lies in the file they point to.
const char* const kLinkThere =
    ": a link is there, and try never writes through a link or replaces one; move it away or "
    "keep the pack in another folder";

INSTANTIATE_TEST_SUITE_P(
    , TryKeep,
    testing::Values(KeepCase{"PlayersOwnWave",
                             [](const TempDir& k, const TempDir&) {
                                 WriteBytes(k.File("clap.wav"), "RIFF the player's own clap");
                             },
                             std::string("clap.wav") + kNotWrittenByTry},
                    KeepCase{"ScriptNamedLikeTheGame",
                             [](const TempDir& k, const TempDir&) {
                                 WriteBytes(k.File("fake-game"),
                                            "#!/bin/sh\necho the player's script\n");
                             },
                             std::string("fake-game") + kNotWrittenByTry},
                    KeepCase{"WaveLinkedToASong",
                             [](const TempDir& k, const TempDir& e) {
                                 // draw.wav is a name try copies from the game folder, so
                                 // following this link would overwrite the song.
                                 fs::create_symlink(e.File("song.wav"), k.File("draw.wav"));
                             },
                             std::string("draw.wav") + kLinkThere},
                    KeepCase{"TryListLinkedElsewhere",
                             [](const TempDir& k, const TempDir& e) {
                                 // try keeps a file of this name itself in a kept folder, and a
                                 // link in its place is refused like one in the place of a wave.
                                 fs::create_symlink(e.File("song.wav"),
                                                    k.File(".scaffle-pack-try"));
                             },
                             std::string(".scaffle-pack-try") + kLinkThere},
                    KeepCase{"TryListNamingAPlayersFile",
                             [](const TempDir& k, const TempDir&) {
                                 WriteBytes(k.File("dead.wav"), "RIFF the player's own");
                                 // The list names dead.wav, yet the file still counts as the
                                 // player's: a line with the right name is not enough for try to
                                 // claim a file.
                                 WriteBytes(k.File(".scaffle-pack-try"), "1 2 3 dead.wav\n");
                             },
                             std::string("dead.wav") + kNotWrittenByTry}),
    [](const auto& info) { return std::string(info.param.name); });

// What an earlier try wrote is try's own, even after the game and its waves have changed.
TEST(PackTry, KeptFilesAreReplacedAfterTheGameChanged) {
    TryScene scene;
    TempDir kept;
    // The first run makes the kept files try's own. Without it the second run would have nothing
    // to replace, hence ASSERT.
    ASSERT_EQ(RunTool(scene.Try({"--keep", kept.Path()}), scene.Shell()).exitCode, 0);
    // An added shell comment changes the bytes of the script but not what it does, so the game
    // still ends with 0.
    WriteBytes(scene.game.File("fake-game"), std::string(kFakeGame) + "# rebuilt\n");
    WriteBytes(scene.game.File("clap.wav"), "RIFF a new clap");
    const ToolRun run = RunTool(scene.Try({"--keep", kept.Path()}), scene.Shell());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(kept.File("fake-game")), std::string(kFakeGame) + "# rebuilt\n");
    EXPECT_EQ(ReadBytes(kept.File("clap.wav")), "RIFF a new clap");
}

}  // namespace
