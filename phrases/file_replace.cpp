#include "phrases/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// mkstemp's six characters.
constexpr std::size_t kUniqueLength = 6;

std::string WriteProblem(int error) {
    const std::string reason = std::string(" (") + std::strerror(error) + ")";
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

}  // namespace

std::optional<std::string> StageFile(const std::string& path, std::string_view bytes,
                                     mode_t permissions, StagedFile& staged) {
    std::string temp = path;
    temp.append(kTemporaryMark).append(kUniqueLength, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return WriteProblem(errno);
    int error = 0;
    if (::fchmod(fd, permissions) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return WriteProblem(error);
    }
    staged = {path, std::move(temp)};
    return std::nullopt;
}

std::optional<std::string> PutInPlace(const StagedFile& staged) {
    if (::rename(staged.temporary.c_str(), staged.path.c_str()) != 0)
        return WriteProblem(errno);
    return std::nullopt;
}

void DiscardStaged(const StagedFile& staged) {
    ::unlink(staged.temporary.c_str());
}

void SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool IsTemporaryOf(std::string_view name, std::string_view fileName) {
    return name.size() == fileName.size() + kTemporaryMark.size() + kUniqueLength &&
           name.starts_with(fileName) && name.substr(fileName.size()).starts_with(kTemporaryMark);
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
