// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Answers whether a path names a file that a player may open.
class FileProbe {
  public:
    virtual ~FileProbe() = default;
    virtual bool IsVisibleRegularFile(const std::string& path) = 0;
};

// The real file system: true only for an existing regular file (symbolic links followed) whose
// own name does not start with '.'. Directories, FIFOs, sockets and devices do not count, so
// opening the file can never block.
class DiskFileProbe : public FileProbe {
  public:
    bool IsVisibleRegularFile(const std::string& path) override;
};
