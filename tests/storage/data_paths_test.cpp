// SPDX-License-Identifier: MIT
#include "storage/data_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/data_files.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

// Built from one directory only, so there is no player's folder and each path below has to come
// from this one.
const DataPaths kPaths(std::string("/opt/scaffle 95"));

TEST(DataPaths, CategoryFileIsSfcatInTheProgramDirectory) {
    EXPECT_EQ(kPaths.CategoryFile(), "/opt/scaffle 95/sfcat.sfc");
}

TEST(DataPaths, PhraseFileIsInTheProgramDirWithSlashes) {
    const PhraseFileLocation plain = kPaths.PhraseFile("tv.sfp");
    EXPECT_EQ(plain.path, "/opt/scaffle 95/tv.sfp");
    EXPECT_FALSE(plain.problem);
    // A backslash in a phrase file name counts as a folder separator and comes back as a slash.
    EXPECT_EQ(kPaths.PhraseFile("packs\\tv.sfp").path, "/opt/scaffle 95/packs/tv.sfp");
}

TEST(DataPaths, NameLeadingOutGetsNoPathButItsProblem) {
    // Three ways to be refused: a step up to the parent, an absolute name and an empty name.
    for (const char* name : {"../tv.sfp", "/etc/passwd", ""}) {
        const PhraseFileLocation location = kPaths.PhraseFile(name);
        EXPECT_EQ(location.path, "") << name;
        EXPECT_TRUE(location.problem) << name;
    }
    EXPECT_EQ(kPaths.PhraseFile("../tv.sfp").problem,
              "the phrase file name leads out of the program directory");
}

TEST(DataPaths, WaveFileLiesInTheProgramDirectory) {
    EXPECT_EQ(kPaths.WaveFile("clap.wav"), "/opt/scaffle 95/clap.wav");
}

}  // namespace

namespace {

// A program directory with a per-player directory over it, both real folders.
class LayeredPaths : public testing::Test {
  protected:
    TempDir program;
    TempDir player;
    // Declared after both folders because members are initialised in declaration order, and this
    // one reads their paths.
    const DataPaths paths{program.Path(), player.Path()};
};

// The same const object answers differently once the player's file appears, so the choice is made
// at each call and not fixed at construction. The path to save to is the player's from the start,
// before any file is there.
TEST_F(LayeredPaths, CategoryFileIsThePlayersOnceThereIsOne) {
    WriteBytes(program.File("sfcat.sfc"), "shipped");
    EXPECT_EQ(paths.CategoryFile(), program.File("sfcat.sfc"));
    EXPECT_EQ(paths.CategoryFileToSave(), player.File("sfcat.sfc"));
    WriteBytes(player.File("sfcat.sfc"), "own");
    EXPECT_EQ(paths.CategoryFile(), player.File("sfcat.sfc"));
    EXPECT_EQ(paths.CategoryFileToSave(), player.File("sfcat.sfc"));
}

TEST_F(LayeredPaths, PhraseFileIsThePlayersElseTheProgramDirs) {
    WriteBytes(player.File("own.sfp"), "own");
    WriteBytes(player.File("packs/tv.sfp"), "own");
    WriteBytes(program.File("movies.sfp"), "shipped");
    // The player's folder is looked in first, then the program directory. A name found in neither,
    // such as missing.sfp, still gets the program directory's path and not an empty one.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"own.sfp", player.File("own.sfp")},
        {"packs\\tv.sfp", player.File("packs/tv.sfp")},
        {"movies.sfp", program.File("movies.sfp")},
        {"missing.sfp", program.File("missing.sfp")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths.PhraseFile(c.name).path, c.path) << c.name;
}

TEST_F(LayeredPaths, NamesLeadingOutAreRefusedInBothDirs) {
    WriteBytes(player.File("x.sfp"), "own");
    // The last name starts inside the folder but goes one level down and two up, so it ends
    // outside; looking at the first step alone would miss it.
    for (const char* name : {"../x.sfp", "/etc/passwd", "sub/../../x.sfp"}) {
        const PhraseFileLocation location = paths.PhraseFile(name);
        EXPECT_EQ(location.path, "") << name;
        EXPECT_TRUE(location.problem) << name;
    }
}

// Unlike a phrase file, a wave file in the player's folder changes nothing: the program
// directory's path comes back even though no clap.wav exists there.
TEST_F(LayeredPaths, WaveFilesAlwaysComeFromTheProgramDir) {
    WriteBytes(player.File("clap.wav"), "own");
    EXPECT_EQ(paths.WaveFile("clap.wav"), program.File("clap.wav"));
}

// A null dataHome stands for an unset variable. Unset, empty and relative values are all passed
// over in favour of HOME.
TEST(PlayerDataDir, XdgDataHomeWhenAbsoluteElseHomeFolder) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/alice", "/home/alice", "/data/alice/scaffle95"},
        {nullptr, "/home/alice", "/home/alice/.local/share/scaffle95"},
        {"", "/home/alice", "/home/alice/.local/share/scaffle95"},
        {"relative/data", "/home/alice", "/home/alice/.local/share/scaffle95"},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(PlayerDataDir(), std::optional<std::string>(c.expected))
            << (c.dataHome ? c.dataHome : "(unset)");
    }
}

// Candidates are tried in the order data home, home, account home, and the first absolute one
// wins. With no data home, "relhome" and "/home/acct", the second is skipped and the account's
// home is used. A data home gets "/scaffle95" appended directly, the two homes
// "/.local/share/scaffle95". With no absolute name at all there is no result.
TEST(PlayerDataDir, OnlyAbsoluteNamesElseTheAccountsHome) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* accountHome;
        std::optional<std::string> expected;
    } cases[] = {
        {"/data/alice", "/home/alice", "/home/acct", "/data/alice/scaffle95"},
        {"data", "/home/alice", "/home/acct", "/home/alice/.local/share/scaffle95"},
        {nullptr, "relhome", "/home/acct", "/home/acct/.local/share/scaffle95"},
        {nullptr, "", "/home/acct", "/home/acct/.local/share/scaffle95"},
        {nullptr, nullptr, "/home/acct", "/home/acct/.local/share/scaffle95"},
        {"", "./home", "", std::nullopt},
        {"data", "relhome", "acct", std::nullopt},
        {nullptr, nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerDataDir(c.dataHome, c.home, c.accountHome), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << " " << (c.home ? c.home : "(unset)") << " "
            << (c.accountHome ? c.accountHome : "(none)");
    }
}

TEST(PlayerDataDir, RelativeHomeInTheEnvironmentIsIgnored) {
    const ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
    const ScopedEnvironment home("HOME", "relhome");
    const auto dir = PlayerDataDir();
    // What comes back depends on the account running the test, which may have no home folder, so
    // only the form is checked: nothing, or an absolute path.
    EXPECT_TRUE(!dir || dir->front() == '/') << dir.value_or("");
}

// ForGame as the player "nobody" under root, over a program directory that root owns unless
// the case hands it over; returns the directory laid over it, or "none".
std::string LayerAsPlayer(const TempDir& program, const std::string& dataHome) {
    const ScopedEnvironment environment("XDG_DATA_HOME", dataHome.c_str());
    return Unprivileged::Run([&] {
        const auto playerDir = DataPaths::ForGame(program.Path()).PlayerDir();
        // The lambda returns a plain string, so the absence of a player's folder is spelt as a
        // word that no absolute path can equal.
        return playerDir ? *playerDir : std::string("none");
    });
}

// Each case starts from a readable program directory with a shipped category file, then changes
// owners, modes or files to get the situation it needs.
class ForGame : public testing::Test {
  protected:
    void SetUp() override {
        // Others may look into the folder, as into an installed program directory.
        ::chmod(program.Path().c_str(), 0755);
        WriteBytes(program.File("sfcat.sfc"), "shipped");
        ::chmod(program.File("sfcat.sfc").c_str(), 0644);
    }
    TempDir program;
    // This folder need not exist: the tests expect its name back all the same, so choosing the
    // layer does not depend on finding it.
    const std::string dataHome = "/nonexistent/data";
};

TEST_F(ForGame, WritableDirAndCategoryFileAreUsedAlone) {
    Unprivileged::Own(program.Path());
    Unprivileged::Own(program.File("sfcat.sfc"));
    EXPECT_EQ(LayerAsPlayer(program, dataHome), "none");
}

// A missing category file does not count as one that cannot be written; the directory alone
// decides then.
TEST_F(ForGame, WritableDirWithoutCategoryFileIsUsedAlone) {
    std::filesystem::remove(program.File("sfcat.sfc"));
    Unprivileged::Own(program.Path());
    EXPECT_EQ(LayerAsPlayer(program, dataHome), "none");
}

// The player owns the category file here, so only the directory's mode can call for the layer.
TEST_F(ForGame, ReadOnlyDirGetsThePlayersDirOverIt) {
    Unprivileged::Own(program.File("sfcat.sfc"));
    ::chmod(program.Path().c_str(), 0555);
    // Kept in a variable so that the directory's mode is restored before the check; files cannot
    // be deleted from a folder that its owner may not write.
    const std::string layer = LayerAsPlayer(program, dataHome);
    ::chmod(program.Path().c_str(), 0755);
    EXPECT_EQ(layer, dataHome + "/scaffle95");
}

// The reverse of the read-only directory: the folder is the player's, and the file's mode alone
// calls for the layer.
TEST_F(ForGame, ReadOnlyCategoryFileGetsThePlayersDirOverIt) {
    Unprivileged::Own(program.Path());
    ::chmod(program.File("sfcat.sfc").c_str(), 0444);
    EXPECT_EQ(LayerAsPlayer(program, dataHome), dataHome + "/scaffle95");
}

// An installed copy is never written, even by a player (or root) who could write it.
TEST_F(ForGame, InstalledGetsThePlayersDirWhoeverMayWriteIt) {
    WriteBytes(program.File(std::string(kInstalledMarkerName)), "installed");
    // A folder passed as the second argument is used as it stands, without the "/scaffle95" that
    // is added to the one taken from XDG_DATA_HOME below.
    EXPECT_EQ(DataPaths::ForGame(program.Path(), dataHome).PlayerDir(), dataHome);
    Unprivileged::Own(program.Path());
    Unprivileged::Own(program.File("sfcat.sfc"));
    EXPECT_EQ(LayerAsPlayer(program, dataHome), dataHome + "/scaffle95");
}

// A save locks the folder it writes into, which takes reading it: a folder its owner may write
// but not list is saved beside, in the player's own folder, or the save problem says why not.
TEST_F(ForGame, WriteOnlyDirGetsThePlayersDirOverIt) {
    // Mode 0311 gives the owner write and search permission but no read, so files can be created
    // in the folder while opening the folder itself for reading fails.
    Unprivileged::Own(program.Path());
    Unprivileged::Own(program.File("sfcat.sfc"));
    ::chmod(program.Path().c_str(), 0311);
    const std::string layer = LayerAsPlayer(program, dataHome);
    // The same directory again, now with no player's folder to fall back on, so the reason has to
    // come out of SaveProblem.
    const std::string problem = Unprivileged::Run([&] {
        return DataPaths::ForGame(program.Path(), std::nullopt).SaveProblem().value_or("none");
    });
    ::chmod(program.Path().c_str(), 0755);
    EXPECT_EQ(layer, dataHome + "/scaffle95");
    EXPECT_EQ(problem,
              "the game's folder may be written but not read, which a save needs, and there is no "
              "folder of your own to save into (XDG_DATA_HOME and HOME are not absolute folder "
              "names, and your account names no home folder)");
}

TEST_F(ForGame, WithoutAPlayersDirTheSaveProblemSaysWhy) {
    const struct {
        bool installed;
        std::string problemStart;
    } cases[] = {
        {true, "the game never changes its installed files, and there is no folder of your own"},
        {false, "the game's folder may not be written, and there is no folder of your own"},
    };
    ::chmod(program.Path().c_str(), 0555);
    // The directory is read-only in both cases, so the first one also shows that the installed
    // marker decides which reason is given.
    for (const auto& c : cases) {
        // The directory is opened up just long enough to add or remove the marker, then closed
        // again before ForGame looks at it.
        const std::string marker = program.File(std::string(kInstalledMarkerName));
        ::chmod(program.Path().c_str(), 0755);
        if (c.installed)
            WriteBytes(marker, "installed");
        else
            std::filesystem::remove(marker);
        ::chmod(program.Path().c_str(), 0555);
        const std::string problem = Unprivileged::Run([&] {
            const DataPaths paths = DataPaths::ForGame(program.Path(), std::nullopt);
            // "laid over" matches neither expected text, so an unexpected player's folder fails
            // the check below and is named in its message.
            return paths.PlayerDir() ? std::string("laid over") : paths.SaveProblem().value_or("");
        });
        // Only the opening words are compared; the full message is printed on failure.
        EXPECT_EQ(problem.substr(0, c.problemStart.size()), c.problemStart) << problem;
    }
    ::chmod(program.Path().c_str(), 0755);
}

}  // namespace
