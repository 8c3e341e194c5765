// SPDX-License-Identifier: MIT
#include "storage/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string OpenProblem(int error) {
    // ENOTDIR means that a step above the file is not a folder, so no file can be there either.
    if (error == ENOENT || error == ENOTDIR)
        return "is missing";
    if (error == EACCES || error == EPERM)
        return std::string("may not be read (") + std::strerror(error) + ")";
    return std::string("could not be opened (") + std::strerror(error) + ")";
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the open; it is refused below.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw FileProblem(OpenProblem(errno));
    struct stat status {};
    // The descriptor is asked, not the path, so the answers describe the very file that ReadAt
    // reads. The destructor does not run when a constructor throws, so each failure from here on
    // closes fd_ itself.
    if (::fstat(fd_, &status) != 0) {
        // Saved before close(), which may change errno.
        const int error = errno;
        ::close(fd_);
        throw FileProblem(std::string("could not be read (") + std::strerror(error) + ")");
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw FileProblem(S_ISDIR(status.st_mode) ? "is a folder, not a file" : "is not a file");
    }
    length_ = status.st_size;
    // Drops the file type bits but keeps set-user-ID, set-group-ID and sticky along with the rwx
    // bits.
    permissions_ = status.st_mode & 07777;
    device_ = status.st_dev;
    inode_ = status.st_ino;
}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(fd_);
}

std::string ReadOnlyFile::ReadAt(std::int64_t offset, std::size_t count) const {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    // pread may return less than asked, so it is repeated from where it stopped. In a file of 10
    // bytes, offset 8 and count 5 give 2 bytes, then 0, and the result is cut to 2.
    while (done < count) {
        const ssize_t got =
            ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileProblem(std::string("could not be read (") + std::strerror(errno) + ")");
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}
