#include "phrases/sound_setting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "phrases/read_only_file.h"
#include "phrases/records.h"
#include "phrases/scaffle_phrase.h"
#include "phrases/text_encoding.h"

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

bool WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Puts content in place of the file at path in one rename: a crash leaves the old file or the
// new one, never a mix. Returns the reason on failure, with no temporary file left behind.
std::optional<std::string> ReplaceFile(const std::filesystem::path& path,
                                       const std::string& content, mode_t permissions) {
    std::string temp = path.string() + ".saving-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return WriteProblem(errno);
    int error = 0;
    if (::fchmod(fd, permissions) != 0 || !WriteAll(fd, content) || ::fsync(fd) != 0)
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
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

}  // namespace

bool SoundSettingIsOn(std::string_view strippedSetting) {
    return strippedSetting == "On" || strippedSetting.empty();
}

// Sounds are on at every start unless the file says otherwise, so a file that cannot be read
// (missing, empty, unreadable) gives on.
bool LoadSoundSetting(const std::string& programDir) {
    try {
        const ReadOnlyFile file(CategoryFilePath(programDir));
        return SoundSettingIsOn(
            CategoryRecord::Parse(file.ReadAt(0, CategoryRecord::kLength)).Setting);
    } catch (const FileProblem&) {
        return true;
    }
}

std::optional<std::string> SaveSoundSetting(const std::string& programDir, bool soundsOn) {
    const std::string path = CategoryFilePath(programDir);
    const auto failure = [&](const std::string& reason) {
        return "Could not save the sound setting in " + PrintableFileName(path) + ": " + reason +
               ".";
    };
    std::string content;
    mode_t permissions = 0;
    try {
        const ReadOnlyFile file(path);
        // The whole file is rewritten, so its size must stay within what the game reads.
        if (file.Length() > kMostRecords * static_cast<std::int64_t>(CategoryRecord::kLength)) {
            return failure("the file is longer than the " + std::to_string(kMostRecords) +
                           " records the game reads (" + std::to_string(file.Length()) + " bytes)");
        }
        content = file.ReadAt(0, static_cast<std::size_t>(file.Length()));
        permissions = file.Permissions();
    } catch (const FileProblem& problem) {
        return failure(std::string("the file ") + problem.what());
    }
    if (content.size() < CategoryRecord::kLength) {
        return failure("the file is shorter than one record (" + std::to_string(content.size()) +
                       " of " + std::to_string(CategoryRecord::kLength) + " bytes)");
    }
    const std::string setting = PadField(soundsOn ? "On" : "Off", CategoryRecord::kSettingWidth);
    if (content.compare(CategoryRecord::kSettingOffset, setting.size(), setting) == 0)
        return std::nullopt;
    content.replace(CategoryRecord::kSettingOffset, setting.size(), setting);

    // A link is followed, so the file it names is changed and the link stays.
    std::filesystem::path target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        const auto resolved = std::filesystem::canonical(target, error);
        if (!error)
            target = resolved;
    }
    if (const auto problem = ReplaceFile(target, content, permissions))
        return failure(*problem);
    return std::nullopt;
}
