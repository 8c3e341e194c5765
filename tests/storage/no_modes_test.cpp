// SPDX-License-Identifier: MIT
// A file system without modes or owners, as FAT or a FUSE mount: fchmod and fchown of this
// program fail with the error a case sets, as such a mount makes them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "storage/file_replace.h"
#include "storage/folder_write.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

int fchmodError = 0;
int fchownError = 0;
int fchmodCalls = 0;
int fchownCalls = 0;

template <typename Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fchmod(int fd, mode_t mode) {
    ++fchmodCalls;
    if (fchmodError != 0) {
        errno = fchmodError;
        return -1;
    }
    static auto* real = Real<int(int, mode_t)>("fchmod");
    return real(fd, mode);
}

extern "C" int fchown(int fd, uid_t owner, gid_t group) {
    ++fchownCalls;
    if (fchownError != 0) {
        errno = fchownError;
        return -1;
    }
    static auto* real = Real<int(int, uid_t, gid_t)>("fchown");
    return real(fd, owner, group);
}

namespace {

struct ModesCase {
    const char* name;
    int fchmodError;
    int fchownError;
    // Nothing when the replacement goes on without modes; else its reason.
    std::optional<std::string> problem;
};

class NoModesTest : public ::testing::TestWithParam<ModesCase> {
  protected:
    void TearDown() override { fchmodError = fchownError = 0; }
};

// Where the file system cannot keep modes or owners the file is replaced all the same; any
// other failure to set them stops the replacement and leaves the old file.
TEST_P(NoModesTest, OnlyRealErrorsStop) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    // Root replacing a file of another user has its owner to keep, so fchown is asked too.
    if (Unprivileged::Drops())
        Unprivileged::Own(dir.File("sfcat.sfc"));
    fchmodCalls = fchownCalls = 0;
    fchmodError = GetParam().fchmodError;
    fchownError = GetParam().fchownError;
    const auto problem = ReplaceFile(dir.File("sfcat.sfc"), "new", 0644);
    fchmodError = fchownError = 0;
    EXPECT_EQ(problem, GetParam().problem);
    EXPECT_EQ(fchmodCalls, 1);
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), problem ? "old" : "new");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sfcat.sfc"});
}

INSTANTIATE_TEST_SUITE_P(
    Errors, NoModesTest,
    ::testing::Values(ModesCase{"NotImplemented", ENOSYS, 0, std::nullopt},
                      ModesCase{"NotSupported", EOPNOTSUPP, 0, std::nullopt},
                      ModesCase{"Refused", EPERM, 0, std::nullopt},
                      ModesCase{"NoOwnersEither", ENOSYS, ENOSYS, std::nullopt},
                      ModesCase{"FailOnTheDisk", EIO, 0, "writing failed (Input/output error)"},
                      ModesCase{"OverTheQuota", EDQUOT, 0,
                                "the disk is full (Disk quota exceeded)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both writers stage through the same write; without modes the whole write goes through.
TEST(NoModesTest, AFolderWriteGoesOnWithoutModes) {
    TempDir dir;
    WriteBytes(dir.File("sfcat.sfc"), "old");
    fchmodError = ENOSYS;
    fchownError = ENOSYS;
    std::optional<std::string> staged[2];
    std::optional<FolderWrite::Failure> failure;
    {
        FolderWrite write;
        EXPECT_EQ(write.Lock(dir.Path()), std::nullopt);
        staged[0] = write.Stage(dir.File("tv.sfp"), "tv", 0644);
        staged[1] = write.Stage(dir.File("sfcat.sfc"), "new", 0644);
        failure = write.Commit();
    }
    fchmodError = fchownError = 0;
    EXPECT_EQ(staged[0], std::nullopt);
    EXPECT_EQ(staged[1], std::nullopt);
    EXPECT_FALSE(failure.has_value());
    EXPECT_EQ(ReadBytes(dir.File("tv.sfp")), "tv");
    EXPECT_EQ(ReadBytes(dir.File("sfcat.sfc")), "new");
}

}  // namespace
