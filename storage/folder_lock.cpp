// SPDX-License-Identifier: MIT
#include "storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

std::string Reason(int error) {
    return std::string(" (") + std::strerror(error) + ")";
}

}  // namespace

void FolderLock::Release() {
    fd_.Close();
}

std::optional<std::string> FolderLock::Take(const std::string& folder,
                                            std::chrono::milliseconds wait) {
    // A second open of the same folder would conflict with a lock this object already holds, since
    // flock(2) belongs to the open file, so Take would wait for itself.
    Release();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because access() may overwrite errno.
        const int error = errno;
        // The lock is taken on the folder itself, which only a reader of it may open.
        if (error == EACCES && ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0)
            return "the folder may be written but not read, and a writer must read it to keep "
                   "other writers out" +
                   Reason(error);
        return "the folder could not be opened to write into it" + Reason(error);
    }
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    // The lock is tried before the deadline is looked at, so a wait of zero still makes one
    // attempt.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Another holder or a signal leads to a new try after the sleep; anything else ends the
        // wait at once.
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd);
            return "the folder could not be locked" + Reason(error);
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            ::close(fd);
            return std::string(kFolderBusy);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Until here fd is a plain number, so each failure above closes it by hand.
    fd_ = OwnedFd(fd);
    return std::nullopt;
}
