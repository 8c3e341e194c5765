#include "phrases/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileReplaceTest, StagedFileReplacesNothingUntilPutInPlace) {
    TempDir dir;
    WriteBytes(dir.File("tv.sfp"), "old");
    StagedFile staged;
    ASSERT_FALSE(StageFile(dir.File("tv.sfp"), "new", 0644, staged));

    EXPECT_EQ(ReadBytes(dir.File("tv.sfp")), "old");
    EXPECT_EQ(ReadBytes(staged.temporary), "new");
    EXPECT_TRUE(IsTemporaryOf(fs::path(staged.temporary).filename().string(), "tv.sfp"));

    ASSERT_FALSE(PutInPlace(staged));
    EXPECT_EQ(ReadBytes(dir.File("tv.sfp")), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"tv.sfp"});
}

TEST(FileReplaceTest, DiscardedStagedFileLeavesTheOldFileAlone) {
    TempDir dir;
    WriteBytes(dir.File("tv.sfp"), "old");
    StagedFile staged;
    ASSERT_FALSE(StageFile(dir.File("tv.sfp"), "new", 0644, staged));
    DiscardStaged(staged);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"tv.sfp"});
    EXPECT_EQ(ReadBytes(dir.File("tv.sfp")), "old");
}

TEST(FileReplaceTest, StagingIntoAMissingFolderFailsWithoutATemporary) {
    TempDir dir;
    StagedFile staged;
    const auto problem = StageFile(dir.File("no/tv.sfp"), "new", 0644, staged);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "writing failed (No such file or directory)");
    EXPECT_TRUE(Names(dir).empty());
}

TEST(FileReplaceTest, TemporaryIsKnownByItsFileNameMarkAndSixCharacters) {
    const struct {
        const char* name;
        const char* file;
        bool temporary;
    } cases[] = {
        {"sfcat.sfc.tmp-a1B2c3", "sfcat.sfc", true}, {"tv.sfp.tmp-XXXXXX", "tv.sfp", true},
        {"tv.sfp.tmp-a1B2c", "tv.sfp", false},    // five characters
        {"tv.sfp.tmp-a1B2c3d", "tv.sfp", false},  // seven
        {"xtv.sfp.tmp-a1B2c3", "tv.sfp", false},  // another file's
        {"tv.sfp.bak-a1B2c3", "tv.sfp", false},   // another mark
        {"sfcat.sfc.tmp-a1B2c3", "tv.sfp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTemporaryOf(c.name, c.file), c.temporary) << c.name << " of " << c.file;
}

}  // namespace
