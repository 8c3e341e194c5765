// SPDX-License-Identifier: MIT
#include "storage/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

namespace {

std::string Reason(int error) {
    return std::string(" (") + std::strerror(error) + ")";
}

std::string WriteProblem(int error) {
    const std::string reason = Reason(error);
    switch (error) {
        case EACCES:
        case EPERM:
            return "the folder may not be written" + reason;
        case EROFS:
            return "the disk is read-only" + reason;
        case ENOSPC:
        case EDQUOT:
            return "the disk is full" + reason;
        case EFBIG:
            return "the file is larger than this system allows" + reason;
        default:
            return "writing failed" + reason;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A file system without owners or modes (FAT, many FUSE mounts) refuses to change them; its
// files all have what the mount gives them, so there is nothing to keep.
bool OwnersUnsupported(int error) {
    return error == ENOSYS || error == EOPNOTSUPP;
}
// A new file is its writer's own, so only such a file system refuses to change its mode.
bool ModesUnsupported(int error) {
    return OwnersUnsupported(error) || error == EPERM;
}

// Gives the new file at fd the owner and group of the file at path, when there is one: a save
// by root or by a member of the file's group must not hand the file to them. When the owner
// cannot be kept the file is left as it is, rather than taken from its owner.
std::optional<std::string> KeepOwner(const std::string& path, int fd) {
    struct stat old;
    struct stat fresh;
    if (::stat(path.c_str(), &old) != 0 || ::fstat(fd, &fresh) != 0)
        return std::nullopt;
    if (old.st_uid == fresh.st_uid && old.st_gid == fresh.st_gid)
        return std::nullopt;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0 || OwnersUnsupported(errno))
        return std::nullopt;
    if (old.st_uid != fresh.st_uid)
        return std::string("the file belongs to another user, and a save would take it from them");
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return std::string(
            "the file belongs to a group the player is not in, and a save would "
            "change its group");
    return std::nullopt;
}

// What the temporary file's name adds to the file's own; mkostemp fills in the six X. Earlier
// versions used the second one.
constexpr std::string_view kTempSuffix = ".tmp-XXXXXX";
constexpr std::string_view kEarlierTempSuffix = ".saving-XXXXXX";

bool IsTempNameOf(std::string_view entry, std::string_view file, std::string_view suffix) {
    const std::string_view fixed = suffix.substr(0, suffix.size() - 6);
    if (entry.size() != file.size() + suffix.size() || entry.substr(0, file.size()) != file ||
        entry.substr(file.size(), fixed.size()) != fixed) {
        return false;
    }
    for (const char c : entry.substr(file.size() + fixed.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace

// A replacement holds a lock on its temporary file until its rename, so one still running
// keeps its file; the lock of a killed one went with its process.
void RemoveLeftoverTemps(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string file = path.filename().string();
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr)
        return;
    const int folderFd = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (!IsTempNameOf(name, file, kTempSuffix) && !IsTempNameOf(name, file, kEarlierTempSuffix))
            continue;
        const int fd =
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(entries);
}

namespace {

// Six letters or digits for a temporary's name, as mkostemp would choose them.
std::string RandomTempLetters() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto seed = static_cast<std::uint64_t>(::getpid()) ^
                          static_cast<std::uint64_t>(std::time(nullptr)) ^
                          reinterpret_cast<std::uintptr_t>(&bytes);
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    std::string letters;
    for (const unsigned char byte : bytes)
        letters += kLetters[byte % (sizeof kLetters - 1)];
    return letters;
}

// A temporary's name beside path: the file's own, ".tmp-" and six random letters.
std::string TempName(const std::string& path) {
    return path + std::string(kTempSuffix.substr(0, kTempSuffix.size() - 6)) + RandomTempLetters();
}

// Gives the temporary the owner and mode, writes bytes and syncs them. Returns the reason on
// failure.
std::optional<std::string> FillTemp(const std::string& path, int fd, std::string_view bytes,
                                    mode_t permissions) {
    if (auto ownerProblem = KeepOwner(path, fd))
        return ownerProblem;
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, permissions) != 0 && !ModesUnsupported(errno))
        return WriteProblem(errno);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        return WriteProblem(errno);
    return std::nullopt;
}

// The first way: the temporary is made without a name (O_TMPFILE) and locked, written, and
// only then named, so that no clean-up ever sees it unlocked and a failed write leaves no trace
// in the folder. Returns the descriptor with the name in temp; -1 with no file left where the
// file system cannot do this (use the plain way), -2 with the reason in problem.
int StageUnnamed(const std::string& path, std::string_view bytes, mode_t permissions,
                 std::string& temp, std::string& problem) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return -1;
        problem = WriteProblem(errno);
        return -2;
    }
    auto fail = [&](std::string reason) {
        ::close(fd);
        problem = std::move(reason);
        return -2;
    };
    if (::flock(fd, LOCK_EX) != 0)
        return fail(WriteProblem(errno));
    if (auto fillProblem = FillTemp(path, fd, bytes, permissions))
        return fail(*fillProblem);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TempName(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    // Without /proc an unnamed file cannot be named; the plain way still works.
    if (errno == ENOENT || errno == EPERM || errno == EACCES) {
        ::close(fd);
        return -1;
    }
    return fail(WriteProblem(errno));
}

// The plain way, where the file system makes no unnamed files: mkostemp, then the lock. In the
// moment between them a clean-up could take the file for a leftover; every writer of a data
// folder holds the folder's lock (FolderLock), which keeps other writers' clean-ups away.
// Returns the descriptor with the name in temp, or -1 with errno set.
int CreatePlainTemp(const std::string& path, std::string& temp) {
    temp = path + std::string(kTempSuffix);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> StageFile(const std::string& path, std::string_view bytes,
                                     mode_t permissions, StagedFile& staged) {
    RemoveLeftoverTemps(path);
    std::string temp;
    std::string problem;
    int fd = StageUnnamed(path, bytes, permissions, temp, problem);
    if (fd == -2)
        return problem;
    if (fd == -1) {
        fd = CreatePlainTemp(path, temp);
        if (fd < 0)
            return WriteProblem(errno);
        if (auto fillProblem = FillTemp(path, fd, bytes, permissions)) {
            ::close(fd);
            ::unlink(temp.c_str());
            return fillProblem;
        }
    }
    staged = StagedFile();
    staged.path_ = path;
    staged.temporary_ = std::move(temp);
    staged.fd_ = OwnedFd(fd);
    return std::nullopt;
}

std::optional<std::string> PutInPlace(StagedFile& staged) {
    if (::rename(staged.temporary_.c_str(), staged.path_.c_str()) != 0)
        return WriteProblem(errno);
    staged.fd_.Close();
    return std::nullopt;
}

void DiscardStaged(StagedFile& staged) {
    if (staged.fd_.IsOpen())
        ::unlink(staged.temporary_.c_str());
    staged.fd_.Close();
}

void SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes,
                                       mode_t permissions) {
    StagedFile staged;
    if (auto problem = StageFile(path, bytes, permissions, staged))
        return problem;
    if (auto problem = PutInPlace(staged)) {
        DiscardStaged(staged);
        return problem;
    }
    SyncFolder(std::filesystem::path(path).parent_path().string());
    return std::nullopt;
}

mode_t NewFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int MakeFolderSteps(const std::string& path, mode_t mode, std::vector<std::string>* made) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(0, end);
        start = end + 1;
        if (step.empty())
            continue;
        if (::mkdir(step.c_str(), mode) == 0) {
            if (made != nullptr)
                made->push_back(step);
        } else if (errno != EEXIST) {
            return errno;
        }
    }
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

std::optional<std::string> MakeFolders(const std::string& path, std::vector<std::string>* made) {
    const int error = MakeFolderSteps(path, 0700, made);
    if (error == ENOTDIR)
        return "the folder " + path + " could not be made: something else has its name";
    if (error != 0)
        return "the folder " + path + " could not be made: " + WriteProblem(error);
    return std::nullopt;
}
