// SPDX-License-Identifier: MIT
#include "sound/file_probe.h"

#include <sys/stat.h>

bool DiskFileProbe::IsVisibleRegularFile(const std::string& path) {
    // A NUL inside the text would make the system look at a shorter, different path.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    const std::string::size_type slash = path.find_last_of('/');
    const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart >= path.size() || path[nameStart] == '.') {
        return false;
    }
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
