/*
 * Builds the new content in a temporary file, which takes the target's name once its bytes are
 * written, synced and closed without error. The first failing step sets the errno that
 * WriteProblem words for the player, and the temporary file is then unlinked. Callers can take the
 * permissions from NewFilePermissions.
 */
#include "phrases/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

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
        default:
            return "writing failed" + reason;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before any byte was written, so the same range is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A zero return sets no errno, and the caller reads errno next.
            if (written == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes,
                                       mode_t permissions) {
    // Kept in the target's folder because rename cannot cross file systems.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return WriteProblem(errno);
    int error = 0;
    // mkostemp creates the file as 0600, hence fchmod. The chain stops at the first failure,
    // leaving its errno.
    if (::fchmod(fd, permissions) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return WriteProblem(error);
    }
    // Makes the rename itself survive a crash; the file is whole either way.
    const std::filesystem::path file(path);
    // A bare name such as "sfcat.sfc" has no parent path.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

mode_t NewFilePermissions() {
    // umask can be read just by setting it, so the second call restores it. A mask of 022 yields
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
