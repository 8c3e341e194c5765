// SPDX-License-Identifier: MIT
#include "storage/folder_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Every name below folder with the bytes of its files ("/" for a folder).
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        contents[name] = entry.is_directory() ? "/" : ReadBytes(entry.path().string());
    }
    return contents;
}

struct Identity {
    dev_t device;
    ino_t inode;
};
Identity IdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot stat " + path);
    return {status.st_dev, status.st_ino};
}

// Where a write is made to fail, and what another program does meanwhile.
enum class FaultAt {
    MakeFolders,   // something that is no folder has the name of a folder to make
    Lock,          // another writer holds the folder for all of the wait
    Stage,         // the last file cannot be written (its folder is missing)
    CheckRead,     // another program replaced a file that was read
    CheckMissing,  // a file appeared where the write found none
    FirstRename,   // the first file's place became a folder with a file in it
    Dropped,       // the writer stops before its commit
};

struct FaultCase {
    const char* name;
    FaultAt at;
};

class FolderWriteFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The write that a save or a build makes: a file it read, a new file in a folder it makes, a
// file it found missing, the category file last. Whatever step fails, the folder is as it was
// (with what the other program did), no temporary is left, and nothing is reported replaced.
TEST_P(FolderWriteFaultTest, LeavesNoTrace) {
    const FaultAt at = GetParam().at;
    TempDir dir;
    WriteBytes(dir.File("tv.sfp"), "old tv");
    WriteBytes(dir.File("sfcat.sfc"), "old category");
    if (at == FaultAt::MakeFolders)
        WriteBytes(dir.File("sub"), "a file where a folder goes");
    const auto before = Contents(dir.Path());
    // What the folder should hold afterwards, once another program has had its way.
    auto expected = before;
    // Each step as the writers take it; a fault ends the write there.
    const auto attempt = [&](FolderWrite& write) {
        const int made = write.MakeFolders(dir.File("sub/deeper"), 0777);
        if (at == FaultAt::MakeFolders) {
            EXPECT_EQ(made, ENOTDIR);
            return;
        }
        ASSERT_EQ(made, 0);
        {
            FolderLock other;
            if (at == FaultAt::Lock) {
                ASSERT_EQ(other.Take(dir.Path()), std::nullopt);
            }
            const auto locked = write.Lock(dir.Path(), std::chrono::milliseconds(50));
            if (at == FaultAt::Lock) {
                EXPECT_EQ(locked, std::string(kFolderBusy));
                return;
            }
            ASSERT_EQ(locked, std::nullopt);
        }
        // The check of a file read would refuse a folder in its place before any rename.
        const Identity tv = IdentityOf(dir.File("tv.sfp"));
        if (at != FaultAt::FirstRename)
            write.NoteRead(dir.File("tv.sfp"), tv.device, tv.inode);
        write.NoteMissing(dir.File("new.sfp"));
        ASSERT_EQ(write.Stage(dir.File("tv.sfp"), "new tv", 0644), std::nullopt);
        ASSERT_EQ(write.Stage(dir.File("sub/deeper/film.sfp"), "new film", 0644), std::nullopt);
        ASSERT_EQ(write.Stage(dir.File("new.sfp"), "new phrases", 0644), std::nullopt);
        if (at == FaultAt::Stage) {
            EXPECT_EQ(write.Stage(dir.File("missing/sfcat.sfc"), "new", 0644),
                      "writing failed (No such file or directory)");
            return;
        }
        ASSERT_EQ(write.Stage(dir.File("sfcat.sfc"), "new category", 0644), std::nullopt);
        switch (at) {
            case FaultAt::CheckRead:
                WriteBytes(dir.File("other"), "another program's tv");
                fs::rename(dir.File("other"), dir.File("tv.sfp"));
                expected["tv.sfp"] = "another program's tv";
                break;
            case FaultAt::CheckMissing:
                WriteBytes(dir.File("new.sfp"), "another program's file");
                expected["new.sfp"] = "another program's file";
                break;
            case FaultAt::FirstRename:
                fs::remove(dir.File("tv.sfp"));
                WriteBytes(dir.File("tv.sfp/inside"), "kept");
                expected.erase("tv.sfp");
                expected["tv.sfp"] = "/";
                expected["tv.sfp/inside"] = "kept";
                break;
            case FaultAt::Dropped:
                return;
            default:
                break;
        }
        const auto failure = write.Commit();
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->replaced.empty());
        EXPECT_EQ(failure->path, dir.File(at == FaultAt::CheckMissing ? "new.sfp" : "tv.sfp"));
        EXPECT_EQ(failure->step, at == FaultAt::FirstRename ? FolderWrite::Failure::Step::Rename
                                                            : FolderWrite::Failure::Step::Check);
    };
    {
        FolderWrite write;
        attempt(write);
    }
    EXPECT_EQ(Contents(dir.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, FolderWriteFaultTest,
                         ::testing::Values(FaultCase{"MakeFolders", FaultAt::MakeFolders},
                                           FaultCase{"Lock", FaultAt::Lock},
                                           FaultCase{"Stage", FaultAt::Stage},
                                           FaultCase{"CheckRead", FaultAt::CheckRead},
                                           FaultCase{"CheckMissing", FaultAt::CheckMissing},
                                           FaultCase{"FirstRename", FaultAt::FirstRename},
                                           FaultCase{"Dropped", FaultAt::Dropped}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return info.param.name;
                         });

TEST(FolderWriteTest, CommitPutsAllFilesInPlaceKeepsFolders) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    const Identity category = IdentityOf(dir.File("sfcat.sfc"));
    {
        FolderWrite write;
        ASSERT_EQ(write.MakeFolders(dir.File("sub"), 0777), 0);
        ASSERT_EQ(write.Lock(dir.Path()), std::nullopt);
        write.NoteRead(dir.File("sfcat.sfc"), category.device, category.inode);
        ASSERT_EQ(write.Stage(dir.File("sub/tv.sfp"), "tv", 0640), std::nullopt);
        ASSERT_EQ(write.Stage(dir.File("sfcat.sfc"), "new", 0600), std::nullopt);
        EXPECT_EQ(write.Commit(), std::nullopt);
        // Still locked until the write goes.
        FolderLock other;
        EXPECT_EQ(other.Take(dir.Path(), std::chrono::milliseconds(0)), std::string(kFolderBusy));
    }
    EXPECT_EQ(Contents(dir.Path()), (std::map<std::string, std::string>{
                                        {"sfcat.sfc", "new"}, {"sub", "/"}, {"sub/tv.sfp", "tv"}}));
    EXPECT_EQ(fs::status(dir.File("sub/tv.sfp")).permissions(), fs::perms(0640));
    FolderLock after;
    EXPECT_EQ(after.Take(dir.Path(), std::chrono::milliseconds(0)), std::nullopt);
}

// Renames cannot be taken back: a failure after the first says which files are in place, and
// the files after it stay old, with no temporary left.
TEST(FolderWriteTest, FailedLaterRenameNamesReplacedFiles) {
    TempDir dir;
    WriteBytes(dir.File("a.sfp"), "old a");
    WriteBytes(dir.File("sfcat.sfc"), "old category");
    FolderWrite write;
    ASSERT_EQ(write.Lock(dir.Path()), std::nullopt);
    ASSERT_EQ(write.Stage(dir.File("a.sfp"), "new a", 0644), std::nullopt);
    ASSERT_EQ(write.Stage(dir.File("b.sfp"), "new b", 0644), std::nullopt);
    ASSERT_EQ(write.Stage(dir.File("sfcat.sfc"), "new category", 0644), std::nullopt);
    WriteBytes(dir.File("b.sfp/inside"), "kept");
    const auto failure = write.Commit();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, FolderWrite::Failure::Step::Rename);
    EXPECT_EQ(failure->path, dir.File("b.sfp"));
    EXPECT_EQ(failure->problem, "writing failed (Is a directory)");
    EXPECT_EQ(failure->replaced, std::vector<std::string>{dir.File("a.sfp")});
    EXPECT_EQ(Contents(dir.Path()),
              (std::map<std::string, std::string>{{"a.sfp", "new a"},
                                                  {"b.sfp", "/"},
                                                  {"b.sfp/inside", "kept"},
                                                  {"sfcat.sfc", "old category"}}));
}

// The lock is taken on the folder itself, which takes reading it: a folder its owner may write
// but not list is refused with that reason, not with a claim that it cannot be written.
TEST(FolderLockTest, WriteOnlyFolderIsRefusedWithThatReason) {
    TempDir dir;
    Unprivileged::Own(dir.Path());
    ::chmod(dir.Path().c_str(), 0311);
    const std::string said = Unprivileged::Run([&] {
        FolderLock lock;
        return lock.Take(dir.Path()).value_or("taken");
    });
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(said,
              "the folder may be written but not read, and a writer must read it to keep other "
              "writers out (Permission denied)");
}

}  // namespace
