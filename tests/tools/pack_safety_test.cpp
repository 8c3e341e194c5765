// SPDX-License-Identifier: MIT
// Hostile sources and targets: build, check and list refuse them with a message and leave the
// target as it was, byte for byte.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// What a terminal would show as text: valid UTF-8 and no control character but the line end.
bool IsPlainText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
                return false;
            ++i;
            continue;
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        // C1 controls (U+0080 to U+009F) act on some terminals.
        if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;
        i += length;
    }
    return true;
}

// A program directory with the game's own files and a pack built from FiveCategorySources.
struct Scene {
    TempDir source, target, elsewhere;

    Scene() {
        WriteSources(source.Path(), FiveCategorySources());
        WriteBytes(target.File("scaffle95"), std::string("\x7F"
                                                         "ELF\x02\x01\x01\0\0",
                                                         9));
        WriteBytes(target.File("draw.wav"), std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
        EXPECT_EQ(RunTool({"build", source.Path(), target.Path()}).exitCode, 0);
    }
    void Categories(const std::string& lines) const {
        WriteBytes(source.File("categories.txt"), lines);
    }
};

struct HostileCase {
    const char* name;
    std::function<void(const Scene&)> setUp;
    std::function<std::vector<std::string>(const Scene&)> args;
    std::string shellPrefix;  // limits for the run
    int exitCode;
    std::string message;  // a part of standard error
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> Build(const Scene& s) {
    return {"build", s.source.Path(), s.target.Path()};
}
std::vector<std::string> CheckTarget(const Scene& s) {
    return {"check", s.target.Path()};
}
std::vector<std::string> CheckSource(const Scene& s) {
    return {"check", s.source.Path()};
}
std::vector<std::string> List(const Scene& s) {
    return {"list", s.target.Path()};
}

void Fifo(const std::string& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

void LinkTo(const std::string& target, const std::string& link) {
    fs::remove(link);
    fs::create_symlink(target, link);
}

// Five categories, with person.sfp renamed.
std::string CategoriesNaming(const std::string& personFile) {
    return "Person | " + personFile +
           "\nThing | thing.sfp\nPlace | place.sfp\nMovies | movies.sfp\nT.V. Shows | tv.sfp\n";
}

// A tv.sfp of 200 phrases: 20000 bytes, over a file size limit of 16 blocks.
void ManyShows(const Scene& s) {
    std::string phrases;
    for (int i = 0; i < 200; ++i)
        phrases += "Show number " + std::to_string(i) + "\n";
    WriteBytes(s.source.File("tv.sfp.txt"), phrases);
}

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, RefusedNothingTouched) {
    Scene scene;
    GetParam().setUp(scene);
    const auto before = Snapshot(scene.target.Path());
    const auto sourcesBefore = Snapshot(scene.source.Path());

    const ToolRun run = RunTool(GetParam().args(scene), GetParam().shellPrefix);

    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_THAT(run.err, HasSubstr(GetParam().message));
    EXPECT_TRUE(IsPlainText(run.err)) << run.err;
    EXPECT_EQ(Snapshot(scene.target.Path()), before);
    EXPECT_EQ(Snapshot(scene.source.Path()), sourcesBefore);
}

TEST(PackSafety, RefusalBeforeWritingSaysNothingWasWritten) {
    Scene scene;
    scene.Categories(CategoriesNaming("scaffle95"));
    const auto before = Snapshot(scene.target.Path());
    const ToolRun run = RunTool(Build(scene));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("; nothing was written\n"));
    EXPECT_EQ(Snapshot(scene.target.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    , Hostile,
    testing::Values(
        HostileCase{"GameProgramAsPhraseFile",
                    [](const Scene& s) {
                        s.Categories(CategoriesNaming("scaffle95"));
                        WriteSources(s.source.Path(), {{"scaffle95.txt", "Kite\n"}});
                    },
                    Build, "", 1,
                    "categories.txt:1: error: the phrase file name \"scaffle95\" is the name of "
                    "one of the game's own files"},
        HostileCase{"WaveFileAsPhraseFile",
                    [](const Scene& s) { s.Categories(CategoriesNaming("DRAW.WAV")); }, Build, "",
                    1, "\"DRAW.WAV\" is the name of one of the game's own files"},
        // try puts the sound player beside the game.
        HostileCase{
            "SoundPlayerAsPhraseFile",
            [](const Scene& s) { s.Categories(CategoriesNaming("scaffle95-sdl-player.so")); },
            Build, "", 1, "\"scaffle95-sdl-player.so\" is the name of one of the game's own files"},
        HostileCase{"ReadmeAsPhraseFile",
                    [](const Scene& s) {
                        s.Categories(CategoriesNaming("ReadMe"));
                        WriteSources(s.source.Path(), {{"ReadMe.txt", "Kite\n"}});
                    },
                    Build, "", 1, "\"ReadMe\" is the name of one of the game's own files"},
        HostileCase{"ToolAsNestedPhraseFile",
                    [](const Scene& s) { s.Categories(CategoriesNaming("./scaffle-pack")); }, Build,
                    "", 1, "is the name of one of the game's own files"},
        HostileCase{"SourceListAsPhraseFile",
                    [](const Scene& s) {
                        s.Categories(CategoriesNaming("categories.txt"));
                        WriteBytes(s.source.File("categories.txt.txt"), "Kite\n");
                    },
                    Build, "", 1,
                    "categories.txt:1: error: the phrase file name \"categories.txt\" is the name "
                    "of a file in the source folder"},
        HostileCase{
            "TargetIsTheSourceFolder", [](const Scene&) {},
            [](const Scene& s) {
                return std::vector<std::string>{"build", s.source.Path(), s.source.Path() + "/."};
            },
            "", 1, "the program folder is the source folder"},
        HostileCase{"ForeignFileInTheTarget",
                    [](const Scene& s) {
                        s.Categories(CategoriesNaming("notes.sfp"));
                        WriteSources(s.source.Path(), {{"notes.sfp.txt", "Kite\n"}});
                        WriteBytes(s.target.File("notes.sfp"), "my notes\n");
                    },
                    Build, "", 1,
                    "a file of that name is there that is no phrase file of the pack"},
        HostileCase{"FolderAsPhraseFile",
                    [](const Scene& s) {
                        fs::remove(s.target.File("tv.sfp"));
                        fs::create_directory(s.target.File("tv.sfp"));
                    },
                    Build, "", 1, "a folder of that name is there"},
        HostileCase{
            "TargetIsAFile", [](const Scene& s) { WriteBytes(s.target.File("game"), "x"); },
            [](const Scene& s) {
                return std::vector<std::string>{"build", s.source.Path(), s.target.File("game")};
            },
            "", 1, "cannot create the folder"},
        // The last phrase file written (tv.sfp) is larger than the limit; the others are not.
        HostileCase{"DiskFullWhileWriting",
                    [](const Scene& s) {
                        ManyShows(s);
                        WriteBytes(s.source.File("person.sfp.txt"), "Marie Curie\n");
                    },
                    Build, "trap '' XFSZ; ulimit -f 16; ", 1,
                    "tv.sfp: error: cannot be written: the file is larger than this system allows"},
        // The same without the trap: the limit is an error the build reports, never its death.
        HostileCase{"FileSizeLimit", ManyShows, Build, "ulimit -f 16; ", 1,
                    "tv.sfp: error: cannot be written: the file is larger than this system allows "
                    "(File too large); nothing was replaced"},
        HostileCase{"PipeAsSource", [](const Scene& s) { Fifo(s.source.File("tv.sfp.txt")); },
                    Build, "", 1, "tv.sfp.txt: it is a named pipe, not a file"},
        HostileCase{"PipeAsSourceList",
                    [](const Scene& s) { Fifo(s.source.File("categories.txt")); }, Build, "", 1,
                    "categories.txt: error: cannot read the list of categories: it is a named "
                    "pipe, not a file"},
        HostileCase{"DeviceAsSource",
                    [](const Scene& s) { LinkTo("/dev/zero", s.source.File("tv.sfp.txt")); }, Build,
                    "", 1, "tv.sfp.txt: it is a device, not a file"},
        HostileCase{"LinkedFolderIntoSources",
                    [](const Scene& s) {
                        s.Categories(CategoriesNaming("src/p.sfp"));
                        WriteSources(s.source.Path(), {{"src/p.sfp.txt", "Kite\n"}});
                        fs::create_directory_symlink(s.source.Path(), s.target.File("src"));
                    },
                    Build, "", 1, "which a build never replaces"},
        HostileCase{"CategoryPipeForCheck",
                    [](const Scene& s) { Fifo(s.target.File("sfcat.sfc")); }, CheckTarget, "", 1,
                    "cannot read the category file: it is a named pipe, not a file"},
        HostileCase{"CategoryPipeForList", [](const Scene& s) { Fifo(s.target.File("sfcat.sfc")); },
                    List, "", 1, "cannot read the category file: it is a named pipe, not a file"},
        HostileCase{"CategoryPipeForBuild",
                    [](const Scene& s) { Fifo(s.target.File("sfcat.sfc")); }, Build, "", 1,
                    "it is a named pipe, not a file"},
        HostileCase{"PhraseDeviceForCheck",
                    [](const Scene& s) { LinkTo("/dev/zero", s.target.File("tv.sfp")); },
                    CheckTarget, "", 1,
                    "tv.sfp: error: cannot read the phrase file: it is a device"},
        HostileCase{"PhraseDeviceForList",
                    [](const Scene& s) { LinkTo("/dev/zero", s.target.File("tv.sfp")); }, List, "",
                    1, "tv.sfp: cannot read the phrase file: it is a device"},
        HostileCase{"LinkOutOfFolderForList",
                    [](const Scene& s) {
                        WriteBytes(s.elsewhere.File("secret"), std::string(100, 'S'));
                        LinkTo(s.elsewhere.File("secret"), s.target.File("tv.sfp"));
                    },
                    List, "", 1,
                    "the phrase file is a link that leads out of the program directory"},
        HostileCase{"LinkOutOfSourceFolder",
                    [](const Scene& s) {
                        WriteBytes(s.elsewhere.File("secret.txt"), "Secret\n");
                        LinkTo(s.elsewhere.File("secret.txt"), s.source.File("tv.sfp.txt"));
                    },
                    Build, "", 1, "it is a link that leads out of the source folder"},
        HostileCase{"LinkedFolderLeadsOut",
                    [](const Scene& s) {
                        s.Categories(CategoriesNaming("out/p.sfp"));
                        WriteSources(s.source.Path(), {{"out/p.sfp.txt", "Kite\n"}});
                        fs::create_directory_symlink(s.elsewhere.Path(), s.target.File("out"));
                    },
                    Build, "", 1, "a link leads this phrase file out of the program folder"},
        HostileCase{"SourceOverTheSizeLimit",
                    [](const Scene& s) {
                        WriteBytes(s.source.File("tv.sfp.txt"), std::string(13 << 20, 'a'));
                    },
                    Build, "", 1, "bytes long, more than the 12582912 that are read"},
        HostileCase{"BadUtf8IsNotEchoed",
                    [](const Scene& s) {
                        WriteBytes(s.source.File("tv.sfp.txt"), "Friends\nCaf\xE9 \x1B[2J\xC2\n");
                    },
                    CheckSource, "", 1,
                    "tv.sfp.txt:2:4: error: not UTF-8: the byte 0xE9 at byte offset 11"},
        HostileCase{"EscapeInDataNotEchoed",
                    [](const Scene& s) {
                        WriteBytes(s.target.File("tv.sfp"), PhraseFileBytes({"Friends\x1B[2J"}));
                    },
                    CheckTarget, "", 3, "\"Friends\\x1B[2J\" holds the control character 27"},
        HostileCase{"ReservedNameAux",
                    [](const Scene& s) { s.Categories(CategoriesNaming("aux")); }, Build, "", 1,
                    "\"aux\", a name Windows keeps for a device"},
        HostileCase{"ReservedNameWithSuffix",
                    [](const Scene& s) { s.Categories(CategoriesNaming("packs/Con.sfp")); }, Build,
                    "", 1, "\"Con.sfp\", a name Windows keeps for a device"},
        HostileCase{"ReservedNameNumbered",
                    [](const Scene& s) { s.Categories(CategoriesNaming("LPT9.x")); }, Build, "", 1,
                    "a name Windows keeps for a device"},
        HostileCase{"ReservedNameInADataFile",
                    [](const Scene& s) {
                        WriteBytes(s.target.File("sfcat.sfc"),
                                   CategoryFileBytes({{"Person", "nul.sfp", "On"}}));
                        WriteBytes(s.target.File("nul.sfp"), PhraseFileBytes({"Kite"}));
                    },
                    CheckTarget, "", 1, "\"nul.sfp\", a name Windows keeps for a device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackSafety, ReservedLookingNamesWindowsAllowsAreBuilt) {
    for (const char* name : {"console.sfp", "com0.sfp", "auxiliary", "nuls.sfp", "lpt10"}) {
        Scene scene;
        scene.Categories(CategoriesNaming(name));
        WriteSources(scene.source.Path(), {{std::string(name) + ".txt", "Kite\n"}});
        const ToolRun run = RunTool(Build(scene));
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    }
}

TEST(PackSafety, PhraseFileOfAnOldPackIsReplaced) {
    Scene scene;
    // old.sfp is no longer named by the category file, but it is a phrase file as a build
    // writes them; person.sfp is named by the current one.
    WriteBytes(scene.target.File("old.sfp"), PhraseFileBytes({"Old Phrase"}));
    scene.Categories(CategoriesNaming("old.sfp"));
    WriteSources(scene.source.Path(), {{"old.sfp.txt", "New Phrase\n"}});
    const ToolRun run = RunTool(Build(scene));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(scene.target.File("old.sfp")), PhraseFileBytes({"New Phrase"}));
}

TEST(PackSafety, ArgumentsThatAreNoTextAreNotEchoed) {
    Scene scene;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list", scene.target.Path(), "Caf\xE9\x1B[2J"},
             {"list", scene.target.Path(), "Movies\x1B[2J"},
             {"check", scene.target.Path() + "/\x1B[2J\xE9"},
             {"build", scene.source.Path() + "/\x1B]0;title\x07", scene.target.Path()},
             {"\x1B[2Jmake"},
             {"check", "--\x1B[2J"}}) {
        const ToolRun run = RunTool(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(IsPlainText(run.err)) << run.err;
        EXPECT_TRUE(IsPlainText(run.out)) << run.out;
    }
}

// --- Output into a pipe whose reader has gone ----------------------------------------------

TEST(PackSafety, ListIntoAClosedPipeSaysSoAndFails) {
    Scene scene;
    const auto [status, err] = RunIntoClosedPipe(List(scene), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err,
              "scaffle-pack: the output could not be written: the reader of the output may have "
              "closed it\n");
}

// The warnings go into the closed pipe; the build still writes every file and says so.
TEST(PackSafety, BuildWithWarningsIntoClosedPipeStillBuilds) {
    Scene scene;
    WriteBytes(scene.source.File("thing.sfp.txt"), "Umbrella\n42\n");
    const auto [status, out] = RunIntoClosedPipe(Build(scene), 2);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(out, HasSubstr("Wrote " + scene.target.File("sfcat.sfc")));
    EXPECT_EQ(ReadBytes(scene.target.File("thing.sfp")), PhraseFileBytes({"Umbrella", "42"}));
}

// --- Builds killed at any moment ---------------------------------------------------------

// Five phrase files of many phrases, each phrase tagged, so that a build takes a while and
// every file of one build differs from the other's; the category files differ in their order.
SourceFiles LargeSources(const std::string& tag, bool tvFirst) {
    SourceFiles sources{{"categories.txt", CategoriesNaming("person.sfp")}};
    if (tvFirst)
        sources["categories.txt"] = "T.V. Shows | tv.sfp\n" + CategoriesNaming("person.sfp");
    for (const char* file : {"person", "thing", "place", "movies", "tv"}) {
        std::string phrases;
        for (int i = 0; i < 4000; ++i)
            phrases += tag + " " + file + " " + std::to_string(i) + "\n";
        sources[std::string(file) + ".sfp.txt"] = phrases;
    }
    return sources;
}

pid_t StartBuild(const std::string& source, const std::string& target) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(SCAFFLE_PACK_PATH, "scaffle-pack", "build", source.c_str(), target.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

bool HasTemporary(const std::string& folder) {
    for (const auto& [name, bytes] : Snapshot(folder)) {
        if (name.find(".tmp-") != std::string::npos)
            return true;
    }
    return false;
}

TEST(PackSafety, KilledBuildsLeaveWholeFilesTheNextCleansUp) {
    TempDir a, b, target;
    WriteSources(a.Path(), LargeSources("Alpha", false));
    WriteSources(b.Path(), LargeSources("Beta", true));
    TempDir builtA, builtB;
    ASSERT_EQ(RunTool({"build", a.Path(), builtA.Path()}).exitCode, 0);
    ASSERT_EQ(RunTool({"build", b.Path(), builtB.Path()}).exitCode, 0);
    const auto packA = Snapshot(builtA.Path());
    const auto packB = Snapshot(builtB.Path());
    ASSERT_EQ(RunTool({"build", a.Path(), target.Path()}).exitCode, 0);

    // How long one whole build takes, to spread the kills over it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunTool({"build", b.Path(), target.Path()}).exitCode, 0);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    std::mt19937 random(14);
    int leftTemporaries = 0, mixed = 0, categoryReplaced = 0;
    for (int round = 0; round < 60; ++round) {
        const bool toB = round % 2 == 0;
        const std::string categoryBefore = ReadBytes(target.File("sfcat.sfc"));
        const pid_t build = StartBuild(toB ? b.Path() : a.Path(), target.Path());
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, 2 * micros)(random)));
        ::kill(build, SIGKILL);
        int status = 0;
        ::waitpid(build, &status, 0);

        // Every file is the one pack's or the other's, whole. The category file goes in place
        // last, so once this build has replaced it, every phrase file is this build's too.
        const auto& built = toB ? packB : packA;
        std::size_t phraseFiles = 0, fromThisBuild = 0;
        for (const auto& [name, bytes] : Snapshot(target.Path())) {
            if (name.find(".tmp-") != std::string::npos)
                continue;
            ASSERT_TRUE(packA.contains(name)) << name;
            ASSERT_TRUE(bytes == packA.at(name) || bytes == packB.at(name))
                << "round " << round << ": " << name << " is neither pack's";
            if (name != "sfcat.sfc") {
                ++phraseFiles;
                fromThisBuild += bytes == built.at(name);
            }
        }
        if (categoryBefore != built.at("sfcat.sfc") &&
            ReadBytes(target.File("sfcat.sfc")) == built.at("sfcat.sfc")) {
            EXPECT_EQ(fromThisBuild, phraseFiles)
                << "round " << round << ": the new category file names an old phrase file";
            ++categoryReplaced;
        }
        mixed += fromThisBuild > 0 && fromThisBuild < phraseFiles;
        leftTemporaries += HasTemporary(target.Path());
    }
    // The next build finishes and removes what the killed ones left.
    ASSERT_EQ(RunTool({"build", a.Path(), target.Path()}).exitCode, 0);
    EXPECT_EQ(Snapshot(target.Path()), packA);
    // Kills fall before, during and after the renames alike.
    EXPECT_GT(categoryReplaced, 0);
    EXPECT_LT(categoryReplaced, 60);
    std::cout << "60 killed builds: " << categoryReplaced << " had replaced the category file, "
              << leftTemporaries << " left temporaries, " << mixed
              << " left phrase files of both packs between two whole builds\n";
}

}  // namespace
