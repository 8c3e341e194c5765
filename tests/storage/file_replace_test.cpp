// SPDX-License-Identifier: MIT
#include "storage/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/folder_lock.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"

namespace {

// Saves killed before their rename leave temporary files beside the file; the next replacement
// removes exactly those, and only when no save still holds them.
TEST(FileReplaceTest, RemovesOnlyTheLeftoversOfTheFile) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    for (const char* leftover : {"sfcat.sfc.tmp-a1B2c3", "sfcat.sfc.saving-XyZ789"})
        WriteBytes(dir.File(leftover), "half a save");
    const std::vector<std::string> kept = {
        "other.sfc.tmp-a1B2c3",      // another file's
        "sfcat.sfc.tmp-a1B2c",       // five characters, not six
        "sfcat.sfc.tmp-a1B2c3.bak",  // more after them
        "sfcat.sfc.tmp-a1-2c3",      // not what mkostemp writes
        "sfcat.sfc.bak",
    };
    for (const std::string& name : kept)
        WriteBytes(dir.File(name), "keep");
    std::filesystem::create_directory(dir.File("sfcat.sfc.tmp-Folder"));
    WriteBytes(dir.File("elsewhere"), "keep");
    std::filesystem::create_symlink(dir.File("elsewhere"), dir.File("sfcat.sfc.tmp-Linked"));

    ASSERT_EQ(ReplaceFile(dir.File("sfcat.sfc"), "new", 0644), std::nullopt);

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(),
                    {"elsewhere", "sfcat.sfc", "sfcat.sfc.tmp-Folder", "sfcat.sfc.tmp-Linked"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), "new");
    EXPECT_EQ(ReadBytes(dir.File("elsewhere")), "keep");
}

TEST(FileReplaceTest, TemporaryOfARunningSaveIsLeftAlone) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    const std::string running = dir.File("sfcat.sfc.tmp-Runs01");
    WriteBytes(running, "being written");
    const int fd = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ASSERT_EQ(ReplaceFile(dir.File("sfcat.sfc"), "new", 0644), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(running));

    ::close(fd);
    ASSERT_EQ(ReplaceFile(dir.File("sfcat.sfc"), "newer", 0644), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(running));
}

// A build writes every file before it replaces any: a staged file changes nothing until it is
// put in place, and a discarded one leaves nothing behind.
TEST(FileReplaceTest, StagedReplacesNothingUntilPutInPlace) {
    TempDir dir;
    WriteBytes(dir.File("tv.sfp"), "old");
    StagedFile staged;
    ASSERT_EQ(StageFile(dir.File("tv.sfp"), "new", 0644, staged), std::nullopt);

    EXPECT_EQ(ReadBytes(dir.File("tv.sfp")), "old");
    EXPECT_EQ(ReadBytes(staged.Temporary()), "new");

    ASSERT_EQ(PutInPlace(staged), std::nullopt);
    EXPECT_EQ(ReadBytes(dir.File("tv.sfp")), "new");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"tv.sfp"});
}

TEST(FileReplaceTest, DiscardedStagedLeavesTheOldFileAlone) {
    TempDir dir;
    WriteBytes(dir.File("tv.sfp"), "old");
    StagedFile staged;
    ASSERT_EQ(StageFile(dir.File("tv.sfp"), "new", 0644, staged), std::nullopt);
    DiscardStaged(staged);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"tv.sfp"});
    EXPECT_EQ(ReadBytes(dir.File("tv.sfp")), "old");
}

// While a build holds a staged category file, a save of the sound setting in the same folder
// does not take it for a leftover.
TEST(FileReplaceTest, StagedFileIsNoLeftoverToAnotherSave) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    StagedFile staged;
    ASSERT_EQ(StageFile(dir.File("sfcat.sfc"), "built", 0644, staged), std::nullopt);
    ASSERT_EQ(ReplaceFile(dir.File("sfcat.sfc"), "saved", 0644), std::nullopt);
    ASSERT_EQ(PutInPlace(staged), std::nullopt);
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), "built");
}

TEST(FileReplaceTest, StagingIntoMissingFolderLeavesNothing) {
    TempDir dir;
    StagedFile staged;
    const auto problem = StageFile(dir.File("no/tv.sfp"), "new", 0644, staged);
    EXPECT_EQ(problem, "writing failed (No such file or directory)");
    EXPECT_TRUE(dir.Names().empty());
}

// Whether the file system of folder makes unnamed files, which a temporary is made as.
bool MakesUnnamedFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// A clean-up running all the while beside a writer that stages file after file: no staged
// temporary is ever taken for a leftover, not even in the moment after it was made. Where the
// file system makes no unnamed files, that holds for writers that take the folder lock, as the
// save and the build do.
TEST(FileReplaceTest, CleanUpNeverRemovesTemporaryBeingMade) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    const bool locked = !MakesUnnamedFiles(dir.Path());
    const pid_t writer = ::fork();
    if (writer == 0) {
        int lost = 0;
        for (int i = 0; i < 3000; ++i) {
            FolderLock lock;
            if (locked && lock.Take(dir.Path()))
                ++lost;
            StagedFile staged;
            if (StageFile(dir.File("sfcat.sfc"), "new", 0644, staged) ||
                !std::filesystem::exists(staged.Temporary()))
                ++lost;
            DiscardStaged(staged);
        }
        ::_exit(lost == 0 ? 0 : 1);
    }
    ASSERT_GT(writer, 0);
    int status = 0;
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        FolderLock lock;
        if (!locked || !lock.Take(dir.Path()))
            RemoveLeftoverTemps(dir.File("sfcat.sfc"));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a staged temporary was removed by the clean-up";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
}

TEST(FileReplaceTest, FolderStepsNoteWhatIsMadeWhatBlocks) {
    TempDir dir;
    std::vector<std::string> made;
    EXPECT_EQ(MakeFolderSteps(dir.File("a/b/c"), 0755, &made), 0);
    EXPECT_EQ(made, (std::vector<std::string>{dir.File("a"), dir.File("a/b"), dir.File("a/b/c")}));
    made.clear();
    EXPECT_EQ(MakeFolderSteps(dir.File("a/b"), 0755, &made), 0);
    EXPECT_TRUE(made.empty());
    WriteBytes(dir.File("file"), "x");
    EXPECT_EQ(MakeFolderSteps(dir.File("file/sub"), 0755, &made), ENOTDIR);
    EXPECT_EQ(MakeFolderSteps(dir.File("file"), 0755, &made), ENOTDIR);
    EXPECT_TRUE(made.empty());
}

}  // namespace
