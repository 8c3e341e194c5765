// SPDX-License-Identifier: MIT
#include "phrases/sound_setting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "phrases/scaffle_phrase.h"
#include "storage/file_replace.h"
#include "storage/folder_lock.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

using testing::HasSubstr;

// Three records whose bytes all differ, so any stray change shows.
std::string ThreeRecords(const std::string& setting) {
    return CategoryFileBytes({{"Person", "person.sfp", setting},
                              {"Movies", "movies.sfp", "not used"},
                              {"T.V. Shows", "tv.sfp", ""}});
}

struct LoadCase {
    const char* name;
    std::string storedSetting;
    bool soundsOn;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadSetting : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSetting, Record1Decodes) {
    TempDir dir;
    std::string bytes = ThreeRecords("");
    bytes.replace(90, 100, PadField(GetParam().storedSetting, 100));
    WriteBytes(dir.File("sfcat.sfc"), bytes);
    EXPECT_EQ(LoadSoundSetting(dir.Path()), GetParam().soundsOn);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, LoadSetting,
    testing::Values(LoadCase{"HundredSpacesIsOn", "", true}, LoadCase{"OnIsOn", "On", true},
                    LoadCase{"OnAfterSpacesIsOn", "   On", true},
                    LoadCase{"SmallOnIsOff", "on", false}, LoadCase{"CapitalOnIsOff", "ON", false},
                    LoadCase{"OffIsOff", "Off", false}, LoadCase{"OtherTextIsOff", "x", false},
                    LoadCase{"TabAfterOnIsOff", "On\t", false}),
    [](const auto& info) { return info.param.name; });

TEST(LoadSetting, MissingFileGivesOnAndIsNotCreated) {
    TempDir dir;
    EXPECT_TRUE(LoadSoundSetting(dir.Path()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("sfcat.sfc")));
}

// What a killed save left behind is no category file, even when the real one is gone.
TEST(LoadSetting, LeftoverTemporaryIsNeverReadAsTheFile) {
    TempDir dir;
    for (const char* leftover : {"sfcat.sfc.tmp-a1B2c3", "sfcat.sfc.saving-a1B2c3"})
        WriteBytes(dir.File(leftover), ThreeRecords("Off"));
    EXPECT_TRUE(LoadSoundSetting(dir.Path()));
    EXPECT_THAT(SaveSoundSetting(dir.Path(), false).value_or(""), HasSubstr("the file is missing"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("sfcat.sfc")));
}

TEST(LoadSetting, EmptyOrShortFileGivesOnAndStaysAsItWas) {
    TempDir dir;
    for (const std::string& bytes : {std::string(), ThreeRecords("Off").substr(0, 90)}) {
        WriteBytes(dir.File("sfcat.sfc"), bytes);
        EXPECT_TRUE(LoadSoundSetting(dir.Path())) << bytes.size() << " bytes";
        EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), bytes);
    }
}

struct SaveCase {
    const char* name;
    std::string storedSetting;
    bool soundsOn;
    std::string savedField;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveSetting : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveSetting, ChangesOnlyBytes90To189) {
    TempDir dir;
    const std::string before = ThreeRecords(GetParam().storedSetting) + "tail";
    WriteBytes(dir.File("sfcat.sfc"), before);

    EXPECT_EQ(SaveSoundSetting(dir.Path(), GetParam().soundsOn), std::nullopt);
    const std::string after = ReadBytes(dir.File("sfcat.sfc"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 90), before.substr(0, 90));
    EXPECT_EQ(after.substr(90, 100), GetParam().savedField);
    EXPECT_EQ(after.substr(190), before.substr(190));
    EXPECT_EQ(LoadSoundSetting(dir.Path()), GetParam().soundsOn);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
}

INSTANTIATE_TEST_SUITE_P(
    Stored, SaveSetting,
    testing::Values(SaveCase{"OnToOff", "On", false, "Off" + std::string(97, ' ')},
                    SaveCase{"OffToOn", "Off", true, "On" + std::string(98, ' ')},
                    SaveCase{"EmptyToOff", "", false, "Off" + std::string(97, ' ')},
                    SaveCase{"OtherToOn", "loud", true, "On" + std::string(98, ' ')},
                    SaveCase{"OnStaysOn", "On", true, "On" + std::string(98, ' ')}),
    [](const auto& info) { return info.param.name; });

TEST(SaveSetting, KeepsThePermissionBits) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), ThreeRecords("On"));
    ::chmod(dir.File("sfcat.sfc").c_str(), 0640);
    ASSERT_EQ(SaveSoundSetting(dir.Path(), false), std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat(dir.File("sfcat.sfc").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(SaveSetting, ThroughALinkChangesTheTargetAndKeepsIt) {
    TempDir dir;
    WriteBytes(dir.File("real.sfc"), ThreeRecords("On"));
    std::filesystem::create_symlink("real.sfc", dir.File("sfcat.sfc"));
    ASSERT_EQ(SaveSoundSetting(dir.Path(), false), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("sfcat.sfc")));
    EXPECT_FALSE(LoadSoundSetting(dir.Path()));
}

TEST(SaveSetting, MissingFileIsReportedAndNotCreated) {
    TempDir dir;
    EXPECT_EQ(
        SaveSoundSetting(dir.Path(), true),
        "Could not save the sound setting in " + dir.File("sfcat.sfc") + ": the file is missing.");
    EXPECT_FALSE(std::filesystem::exists(dir.File("sfcat.sfc")));
}

TEST(SaveSetting, FileUnderOneRecordIsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::string before = ThreeRecords("On").substr(0, 150);
    WriteBytes(dir.File("sfcat.sfc"), before);
    const auto failure = SaveSoundSetting(dir.Path(), false);
    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure, HasSubstr(dir.File("sfcat.sfc")));
    EXPECT_THAT(*failure, HasSubstr("shorter than one record"));
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), before);
}

// The save rewrites the whole file, so one past the records the game reads is refused rather
// than copied: a sparse 40 GiB file would otherwise fill the disk.
struct SizeCase {
    const char* name;
    std::uintmax_t size;
    bool saved;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveSize : public testing::TestWithParam<SizeCase> {};

TEST_P(SaveSize, Over32767RecordsRefused) {
    TempDir dir;
    const std::string path = dir.File("sfcat.sfc");
    WriteBytes(path, ThreeRecords("On"));
    std::filesystem::resize_file(path, GetParam().size);
    const auto failure = SaveSoundSetting(dir.Path(), false);
    EXPECT_EQ(std::filesystem::file_size(path), GetParam().size);
    const std::string setting = ReadBytesAt(path, 90, 3);
    if (GetParam().saved) {
        EXPECT_EQ(failure, std::nullopt);
        EXPECT_EQ(setting, "Off");
    } else {
        ASSERT_TRUE(failure);
        EXPECT_THAT(*failure, HasSubstr("longer than the 32767 records the game reads (" +
                                        std::to_string(GetParam().size) + " bytes)"));
        EXPECT_EQ(setting, "On ");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveSize,
                         testing::Values(SizeCase{"Exactly32767", 32767 * 190, true},
                                         SizeCase{"OneByteMore", 32767 * 190 + 1, false},
                                         SizeCase{"FortyGibibytes", std::uintmax_t{40} << 30,
                                                  false}),
                         [](const auto& info) { return info.param.name; });

TEST(SaveSetting, FolderInThePlaceOfTheFileIsReported) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("sfcat.sfc"));
    EXPECT_EQ(SaveSoundSetting(dir.Path(), true), "Could not save the sound setting in " +
                                                      dir.File("sfcat.sfc") +
                                                      ": the file is a folder, not a file.");
}

// Writes a category file that the user of Unprivileged owns, in a folder it owns; returns the
// bytes.
std::string WriteForUnprivileged(const TempDir& dir) {
    const std::string bytes = ThreeRecords("On");
    WriteBytes(dir.File("sfcat.sfc"), bytes);
    Unprivileged::Own(dir.Path());
    Unprivileged::Own(dir.File("sfcat.sfc"));
    return bytes;
}

// The save, as a user the permission bits hold for: "saved" or the failure.
std::string SaveAsUnprivileged(const TempDir& dir, bool soundsOn) {
    return Unprivileged::Run([&] {
        const auto failure = SaveSoundSetting(dir.Path(), soundsOn);
        return failure ? *failure : std::string("saved");
    });
}

TEST(SaveSetting, ReadOnlyFolderIsReportedAndFileLeftWhole) {
    TempDir dir;
    const std::string before = WriteForUnprivileged(dir);
    ::chmod(dir.Path().c_str(), 0555);
    const std::string failure = SaveAsUnprivileged(dir, false);
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_THAT(failure, HasSubstr("Could not save the sound setting in " + dir.File("sfcat.sfc")));
    EXPECT_THAT(failure, HasSubstr("the folder may not be written"));
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
}

// The folder would allow a new file in its place, but the player made this one read-only.
TEST(SaveSetting, ReadOnlyFileIsReportedAndLeftAsItWas) {
    TempDir dir;
    const std::string before = WriteForUnprivileged(dir);
    ::chmod(dir.File("sfcat.sfc").c_str(), 0444);
    EXPECT_EQ(SaveAsUnprivileged(dir, false), "Could not save the sound setting in " +
                                                  dir.File("sfcat.sfc") +
                                                  ": the file is read-only.");
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
    struct stat status {};
    ASSERT_EQ(::stat(dir.File("sfcat.sfc").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
}

// A file size limit below the file's length makes the write fail midway, even for root.
TEST(SaveSetting, FailedWriteLeavesFileWholeAndNoTemporary) {
    TempDir dir;
    const std::string before = ThreeRecords("On");
    WriteBytes(dir.File("sfcat.sfc"), before);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = SaveSoundSetting(dir.Path(), false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure,
                HasSubstr("Could not save the sound setting in " + dir.File("sfcat.sfc")));
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
}

// The program directory's category file stays as shipped; the player's copy takes the setting.
TEST(SaveSetting, LayeredCopiesShippedFileToNewPrivateDir) {
    TempDir program;
    TempDir base;
    const std::string shipped = ThreeRecords("On");
    WriteBytes(program.File("sfcat.sfc"), shipped);
    const std::string playerDir = base.File("data/scaffle95");
    const DataPaths paths(program.Path(), playerDir);

    EXPECT_EQ(SaveSoundSetting(paths, false), std::nullopt);
    EXPECT_EQ(ReadBytes(program.File("sfcat.sfc")), shipped);
    EXPECT_EQ(ReadBytes(playerDir + "/sfcat.sfc"), ThreeRecords("Off"));
    struct stat folder {};
    ASSERT_EQ(::stat(playerDir.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_FALSE(LoadSoundSetting(paths));

    // Once there, the player's file is the one read and replaced.
    EXPECT_EQ(SaveSoundSetting(paths, true), std::nullopt);
    EXPECT_EQ(ReadBytes(playerDir + "/sfcat.sfc"), ThreeRecords("On"));
    EXPECT_EQ(ReadBytes(program.File("sfcat.sfc")), shipped);
    EXPECT_TRUE(LoadSoundSetting(paths));
}

// A program folder its owner may write but not list cannot be locked, so the setting goes to
// the player's own folder; the next start reads it there.
TEST(SaveSetting, UnlistableProgramFolderSavesInThePlayers) {
    TempDir program;
    TempDir base;
    const std::string shipped = ThreeRecords("On");
    WriteBytes(program.File("sfcat.sfc"), shipped);
    Unprivileged::Own(program.Path());
    Unprivileged::Own(program.File("sfcat.sfc"));
    Unprivileged::Own(base.Path());
    ::chmod(program.Path().c_str(), 0311);
    const std::string playerDir = base.File("data/scaffle95");
    const std::string said = Unprivileged::Run([&] {
        const DataPaths paths = DataPaths::ForGame(program.Path(), playerDir);
        const auto failure = SaveSoundSetting(paths, false);
        if (failure)
            return *failure;
        return std::string(LoadSoundSetting(DataPaths::ForGame(program.Path(), playerDir))
                               ? "saved, read as on"
                               : "saved, read as off");
    });
    ::chmod(program.Path().c_str(), 0755);
    EXPECT_EQ(said, "saved, read as off");
    EXPECT_EQ(ReadBytes(program.File("sfcat.sfc")), shipped);
    EXPECT_EQ(ReadBytes(playerDir + "/sfcat.sfc"), ThreeRecords("Off"));
    EXPECT_EQ(program.Names(), std::vector<std::string>{"sfcat.sfc"});
}

// "Off" already stored in the program directory still makes the player's own copy.
TEST(SaveSetting, LayeredUnchangedStillMakesThePlayersCopy) {
    TempDir program;
    TempDir player;
    WriteBytes(program.File("sfcat.sfc"), ThreeRecords("Off"));
    EXPECT_EQ(SaveSoundSetting(DataPaths(program.Path(), player.Path()), false), std::nullopt);
    EXPECT_EQ(ReadBytes(player.File("sfcat.sfc")), ThreeRecords("Off"));
}

TEST(SaveSetting, LayeredNoShippedFileReportedMakesNothing) {
    TempDir program;
    TempDir player;
    const auto failure = SaveSoundSetting(DataPaths(program.Path(), player.Path()), false);
    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure,
                HasSubstr("Could not save the sound setting in " + player.File("sfcat.sfc") +
                          ": the file to copy, " + program.File("sfcat.sfc")));
    EXPECT_TRUE(player.Names().empty());
}

TEST(SaveSetting, LayeredFolderThatCannotBeMadeIsReported) {
    TempDir program;
    TempDir base;
    WriteBytes(program.File("sfcat.sfc"), ThreeRecords("On"));
    WriteBytes(base.File("data"), "a file where the folder should be");
    const auto failure =
        SaveSoundSetting(DataPaths(program.Path(), base.File("data/scaffle95")), false);
    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure, HasSubstr("the folder " + base.File("data/scaffle95")));
}

// An installed copy run where no per-player folder is known (no absolute HOME): the save says
// why and the installed file stays as it is, even for root, who could write it.
TEST(SaveSetting, InstalledNoOwnFolderSaysWhyWritesNothing) {
    TempDir program;
    const std::string shipped = ThreeRecords("On");
    WriteBytes(program.File("sfcat.sfc"), shipped);
    WriteBytes(program.File(std::string(kInstalledMarkerName)), "installed");
    const auto failure = SaveSoundSetting(DataPaths::ForGame(program.Path(), std::nullopt), false);
    EXPECT_EQ(failure, "Could not save the sound setting in " + program.File("sfcat.sfc") +
                           ": the game never changes its installed files, and there is no "
                           "folder of your own to save into (XDG_DATA_HOME and HOME are not "
                           "absolute folder names, and your account names no home folder).");
    EXPECT_EQ(ReadBytes(program.File("sfcat.sfc")), shipped);
    EXPECT_EQ(program.Names(),
              (std::vector<std::string>{std::string(kInstalledMarkerName), "sfcat.sfc"}));
}

// Root saving a player's file (File > Exit of a game started with sudo) leaves it the player's,
// with its mode, so the player's next start can still read and save it.
TEST(SaveSetting, KeepsTheOwnerGroupAndMode) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), ThreeRecords("On"));
    Unprivileged::Own(dir.File("sfcat.sfc"));
    ::chmod(dir.File("sfcat.sfc").c_str(), 0640);
    struct stat before {};
    ASSERT_EQ(::stat(dir.File("sfcat.sfc").c_str(), &before), 0);

    EXPECT_EQ(SaveSoundSetting(dir.Path(), false), std::nullopt);
    struct stat after {};
    ASSERT_EQ(::stat(dir.File("sfcat.sfc").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), ThreeRecords("Off"));
}

// A file others may write, but that belongs to someone else: a new file in its place would be
// the saver's, so nothing is replaced.
TEST(SaveSetting, FileOfAnotherUserIsNotTakenFromThem) {
    if (!Unprivileged::Drops())
        GTEST_SKIP() << "only root can make a file of another user; as root it runs as nobody";
    TempDir dir;
    const std::string before = ThreeRecords("On");
    WriteBytes(dir.File("sfcat.sfc"), before);
    ::chmod(dir.File("sfcat.sfc").c_str(), 0666);
    Unprivileged::Own(dir.Path());
    const std::string failure = SaveAsUnprivileged(dir, false);
    EXPECT_EQ(failure, "Could not save the sound setting in " + dir.File("sfcat.sfc") +
                           ": the file belongs to another user, and a save would take it from "
                           "them.");
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
}

// The category file changed between the game's start and its save, as another program could
// change it. A link that was not there at start, or that now leads elsewhere, is never written
// through: the save names the file, and every file keeps its bytes.
struct TargetChangeCase {
    const char* name;
    std::function<void(const TempDir&)> atStart;  // the folder the game starts with
    std::function<void(const TempDir&)> change;   // what another program does in play
    std::optional<std::string> failure;           // after "Could not save ... in FILE: "
};

void PrintTo(const TargetChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Swaps a link to target in for the category file in one rename, as "ln -sf; mv -T" does.
void SwapInLink(const TempDir& dir, const std::string& target) {
    std::filesystem::create_symlink(target, dir.File("sfcat.sfc.new"));
    std::filesystem::rename(dir.File("sfcat.sfc.new"), dir.File("sfcat.sfc"));
}

std::map<std::string, std::string> FilesIn(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.Names()) {
        const std::string path = dir.File(name);
        files[name] = std::filesystem::is_symlink(path)
                          ? "-> " + std::filesystem::read_symlink(path).string()
                          : ReadBytes(path);
    }
    return files;
}

class SaveTarget : public testing::TestWithParam<TargetChangeCase> {};

TEST_P(SaveTarget, WritesOldLinksOnly) {
    TempDir dir;
    WriteBytes(dir.File("other"), std::string(190, 'o'));
    GetParam().atStart(dir);
    const SaveTargetAtStart atStart = NoteSaveTarget(dir.Path());
    GetParam().change(dir);
    const auto before = FilesIn(dir);

    const auto failure = SaveSoundSetting(dir.Path(), false, atStart);

    if (GetParam().failure) {
        EXPECT_EQ(failure, "Could not save the sound setting in " + dir.File("sfcat.sfc") + ": " +
                               *GetParam().failure + ".");
        EXPECT_EQ(FilesIn(dir), before);
    } else {
        EXPECT_EQ(failure, std::nullopt);
        EXPECT_FALSE(LoadSoundSetting(dir.Path()));
        EXPECT_EQ(ReadBytes(dir.File("other")), std::string(190, 'o'));
    }
}

const char* const kLinkRefused =
    "the file has been replaced by a link since the game started, and a save never writes "
    "through such a link";

INSTANTIATE_TEST_SUITE_P(
    Changes, SaveTarget,
    testing::Values(
        TargetChangeCase{
            "LinkSwappedIn",
            [](const TempDir& d) { WriteBytes(d.File("sfcat.sfc"), ThreeRecords("On")); },
            [](const TempDir& d) { SwapInLink(d, d.File("other")); }, kLinkRefused},
        TargetChangeCase{
            "LinkToSameFile",
            [](const TempDir& d) { WriteBytes(d.File("sfcat.sfc"), ThreeRecords("On")); },
            [](const TempDir& d) {
                std::filesystem::rename(d.File("sfcat.sfc"), d.File("real.sfc"));
                SwapInLink(d, "real.sfc");
            },
            kLinkRefused},
        TargetChangeCase{"LinkRetargeted",
                         [](const TempDir& d) {
                             WriteBytes(d.File("real.sfc"), ThreeRecords("On"));
                             std::filesystem::create_symlink("real.sfc", d.File("sfcat.sfc"));
                         },
                         [](const TempDir& d) { SwapInLink(d, d.File("other")); }, kLinkRefused},
        TargetChangeCase{"PlayersLinkKept",
                         [](const TempDir& d) {
                             WriteBytes(d.File("real.sfc"), ThreeRecords("On"));
                             std::filesystem::create_symlink("real.sfc", d.File("sfcat.sfc"));
                         },
                         [](const TempDir&) {}, std::nullopt},
        // What a build does: a new file in one rename, which the save then changes.
        TargetChangeCase{
            "FileRebuilt",
            [](const TempDir& d) { WriteBytes(d.File("sfcat.sfc"), ThreeRecords("On")); },
            [](const TempDir& d) {
                WriteBytes(d.File("built"), ThreeRecords("On"));
                std::filesystem::rename(d.File("built"), d.File("sfcat.sfc"));
            },
            std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// While another writer holds the folder's lock, the save waits a bounded time, then says what
// became of the setting: the game ends after the box, so there is nothing to try again.
TEST(SaveSetting, BusyFolderIsReportedAndFileLeftAsItWas) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), ThreeRecords("On"));
    FolderLock other;
    ASSERT_EQ(other.Take(dir.Path()), std::nullopt);
    const auto failure = SaveSoundSetting(dir.Path(), false);
    EXPECT_EQ(failure, "Could not save the sound setting in " + dir.File("sfcat.sfc") +
                           ": another program kept this folder busy for as long as the game "
                           "could wait, so the setting was not saved; set Sounds again the next "
                           "time you play.");
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), ThreeRecords("On"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
    other.Release();
    EXPECT_EQ(SaveSoundSetting(dir.Path(), false), std::nullopt);
}

}  // namespace
