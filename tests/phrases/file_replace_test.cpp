// SPDX-License-Identifier: MIT
#include "phrases/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"

namespace {

// Saves killed before their rename leave temporary files beside the file; the next replacement
// removes exactly those, and only when no save still holds them.
TEST(FileReplaceTest, LeftoverTemporaryFilesOfTheFileAreRemovedAndNothingElse) {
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

TEST(FileReplaceTest, TheTemporaryFileOfASaveStillRunningIsLeftAlone) {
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
TEST(FileReplaceTest, StagedFileReplacesNothingUntilPutInPlace) {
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

TEST(FileReplaceTest, DiscardedStagedFileLeavesTheOldFileAlone) {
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
TEST(FileReplaceTest, AStagedFileIsNoLeftoverOfAnotherReplacement) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    StagedFile staged;
    ASSERT_EQ(StageFile(dir.File("sfcat.sfc"), "built", 0644, staged), std::nullopt);
    ASSERT_EQ(ReplaceFile(dir.File("sfcat.sfc"), "saved", 0644), std::nullopt);
    ASSERT_EQ(PutInPlace(staged), std::nullopt);
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), "built");
}

TEST(FileReplaceTest, StagingIntoAMissingFolderFailsWithoutATemporary) {
    TempDir dir;
    StagedFile staged;
    const auto problem = StageFile(dir.File("no/tv.sfp"), "new", 0644, staged);
    EXPECT_EQ(problem, "writing failed (No such file or directory)");
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
