// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Why a data file could not be used, worded to follow "the file ...": "is missing",
// "is a folder, not a file", "could not be read (Input/output error)".
class FileProblem : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A regular file opened for reading only, so opening never creates or changes it. Closed when
// the object goes.
class ReadOnlyFile {
  public:
    // Throws FileProblem when the file is missing, unreadable or not a regular file.
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The length in bytes when the file was opened.
    std::int64_t Length() const { return length_; }
    // The permission bits of the file.
    mode_t Permissions() const { return permissions_; }
    // Which file was opened, whatever its name leads to now.
    dev_t Device() const { return device_; }
    ino_t Inode() const { return inode_; }

    // Up to count bytes from offset; fewer where the file ends. Throws FileProblem. There is
    // no whole-file read: a data file may be of any size.
    std::string ReadAt(std::int64_t offset, std::size_t count) const;

  private:
    int fd_ = -1;
    std::int64_t length_ = 0;
    mode_t permissions_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
