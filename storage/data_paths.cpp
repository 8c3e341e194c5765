// SPDX-License-Identifier: MIT
#include "storage/data_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "storage/phrase_file_name.h"

namespace {

std::string InDir(const std::string& dir, std::string_view name) {
    return dir + "/" + std::string(name);
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Why the player may not save into the program directory, asked with the player's real ids:
// its category file and the folder must both be writable, since a save replaces the file, and
// the folder readable, since every writer locks it (FolderLock), which takes reading it. A
// missing category file leaves the folder to decide. Nothing when the player may.
std::optional<std::string> WhyPlayerMayNotWrite(const std::string& programDir) {
    if (::access(programDir.c_str(), W_OK) != 0)
        return "the game's folder may not be written";
    if (::access(programDir.c_str(), R_OK) != 0)
        return "the game's folder may be written but not read, which a save needs";
    const std::string categoryFile = InDir(programDir, kCategoryFileName);
    if (Exists(categoryFile) && ::access(categoryFile.c_str(), W_OK) != 0)
        return "the game's folder may not be written";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RunningProgramFolder() {
    // readlink does not say when it cut the name short, so the buffer grows until it did not.
    for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 4) {
        std::vector<char> buffer(size);
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) == buffer.size())
            continue;
        const std::string executable(buffer.data(), static_cast<std::size_t>(length));
        const std::size_t slash = executable.find_last_of('/');
        if (slash == std::string::npos || executable.front() != '/')
            return std::nullopt;
        // The root folder is "/", not the empty name.
        return slash == 0 ? std::string("/") : executable.substr(0, slash);
    }
    return std::nullopt;
}

DataPaths::DataPaths(std::string programDir) : programDir_(std::move(programDir)) {}

DataPaths::DataPaths(std::string programDir, std::string playerDir)
    : programDir_(std::move(programDir)), playerDir_(std::move(playerDir)) {}

DataPaths DataPaths::ForGame(std::string programDir) {
    return ForGame(std::move(programDir), PlayerDataDir());
}

DataPaths DataPaths::ForGame(std::string programDir, std::optional<std::string> playerDir) {
    const bool installed = Exists(InDir(programDir, kInstalledMarkerName));
    const auto mayNotWrite =
        installed ? std::optional<std::string>("the game never changes its installed files")
                  : WhyPlayerMayNotWrite(programDir);
    if (!mayNotWrite)
        return DataPaths(std::move(programDir));
    if (playerDir)
        return DataPaths(std::move(programDir), std::move(*playerDir));
    DataPaths paths(std::move(programDir));
    paths.saveProblem_ =
        *mayNotWrite +
        ", and there is no folder of your own to save into (XDG_DATA_HOME and HOME are not "
        "absolute folder names, and your account names no home folder)";
    return paths;
}

std::string DataPaths::CategoryFile() const {
    if (playerDir_) {
        std::string own = InDir(*playerDir_, kCategoryFileName);
        if (Exists(own))
            return own;
    }
    return InDir(programDir_, kCategoryFileName);
}

std::string DataPaths::CategoryFileToSave() const {
    return InDir(playerDir_ ? *playerDir_ : programDir_, kCategoryFileName);
}

PhraseFileLocation DataPaths::PhraseFile(std::string_view name) const {
    if (auto problem = PhraseFileNameProblem(name))
        return {std::string(), std::move(problem)};
    if (playerDir_) {
        std::string own = PhraseFilePath(*playerDir_, name);
        if (Exists(own))
            return {std::move(own), std::nullopt};
    }
    return {PhraseFilePath(programDir_, name), std::nullopt};
}

std::string DataPaths::WaveFile(std::string_view name) const {
    return InDir(programDir_, name);
}

std::optional<std::string> PlayerDataDir() {
    const passwd* user = ::getpwuid(::getuid());
    return PlayerDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                         user != nullptr ? user->pw_dir : nullptr);
}

std::optional<std::string> PlayerDataDir(const char* dataHome, const char* home,
                                         const char* accountHome) {
    // A relative name would put the player's files under whatever folder the game started in.
    const auto absolute = [](const char* name) { return name != nullptr && name[0] == '/'; };
    if (absolute(dataHome))
        return std::string(dataHome) + "/scaffle95";
    for (const char* folder : {home, accountHome}) {
        if (absolute(folder))
            return std::string(folder) + "/.local/share/scaffle95";
    }
    return std::nullopt;
}
