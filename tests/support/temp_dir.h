// SPDX-License-Identifier: MIT
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// A fresh directory under the system's temporary folder for one test, removed with everything
// in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (Base() / "scaffle-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory " + pattern + ": " +
                                     std::strerror(errno));
        }
        path_ = pattern;
    }
    ~TempDir() {
        // A test may have taken the owner's rights away to make writes fail; without them
        // nothing inside could be removed.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // The names in the directory, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    // The system's temporary folder; for root, one that other users can pass through, since
    // tests run steps as nobody in it (root's own TMPDIR may be private to root).
    static std::filesystem::path Base() {
        std::error_code missing;
        const std::filesystem::path base = std::filesystem::temp_directory_path(missing);
        if (missing)
            return "/tmp";  // TMPDIR names no folder
        if (::geteuid() != 0)
            return base;
        for (std::filesystem::path step = base; !step.empty(); step = step.parent_path()) {
            struct stat facts {};
            if (::stat(step.c_str(), &facts) != 0 || (facts.st_mode & S_IXOTH) == 0)
                return "/tmp";
            if (step == step.parent_path())
                break;
        }
        return base;
    }

    std::string path_;
};
