// SPDX-License-Identifier: MIT
#include "phrases/sound_setting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "phrases/records.h"
#include "phrases/text_encoding.h"
#include "storage/file_replace.h"
#include "storage/folder_write.h"
#include "storage/read_only_file.h"

bool SoundSettingIsOn(std::string_view strippedSetting) {
    return strippedSetting == "On" || strippedSetting.empty();
}

// Sounds are on at every start unless the file says otherwise, so a file that cannot be read
// (missing, empty, unreadable) gives on.
bool LoadSoundSetting(const DataPaths& paths) {
    try {
        const ReadOnlyFile file(paths.CategoryFile());
        return SoundSettingIsOn(
            CategoryRecord::Parse(file.ReadAt(0, CategoryRecord::kLength)).Setting);
    } catch (const FileProblem&) {
        return true;
    }
}

namespace {

// The category file as the save reads it: its bytes and the permission bits the new one gets.
struct ReadForSave {
    std::string content;
    mode_t permissions = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Reads the file at source for a save into path; the failure in the player's words otherwise.
std::optional<std::string> ReadCategoryForSave(const std::string& source, bool firstOwnCopy,
                                               ReadForSave& read) {
    try {
        const ReadOnlyFile file(source);
        // The whole file is rewritten, so its size must stay within what the game reads.
        if (file.Length() > kMostRecords * static_cast<std::int64_t>(CategoryRecord::kLength)) {
            return "the file is longer than the " + std::to_string(kMostRecords) +
                   " records the game reads (" + std::to_string(file.Length()) + " bytes)";
        }
        read.content = file.ReadAt(0, static_cast<std::size_t>(file.Length()));
        read.permissions = firstOwnCopy ? NewFilePermissions() : file.Permissions();
        read.device = file.Device();
        read.inode = file.Inode();
    } catch (const FileProblem& problem) {
        if (firstOwnCopy)
            return "the file to copy, " + PrintableFileName(source) + ", " + problem.what();
        return std::string("the file ") + problem.what();
    }
    if (read.content.size() < CategoryRecord::kLength) {
        return "the file is shorter than one record (" + std::to_string(read.content.size()) +
               " of " + std::to_string(CategoryRecord::kLength) + " bytes)";
    }
    return std::nullopt;
}

// Where a save into path writes: path itself, or the file a link there led to at start.
std::optional<std::string> SaveTarget(const std::string& path, const SaveTargetAtStart& atStart,
                                      std::string& target) {
    target = path;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return std::nullopt;
    struct stat linked {};
    if (!atStart.link || ::stat(path.c_str(), &linked) != 0 || linked.st_dev != atStart.device ||
        linked.st_ino != atStart.inode) {
        return std::string(
            "the file has been replaced by a link since the game started, and a save never "
            "writes through such a link");
    }
    // A link the player made is followed, so the file it names is changed and the link stays.
    std::error_code error;
    const auto resolved = std::filesystem::canonical(path, error);
    if (!error)
        target = resolved.string();
    return std::nullopt;
}

}  // namespace

SaveTargetAtStart NoteSaveTarget(const DataPaths& paths) {
    const std::string path = paths.CategoryFileToSave();
    SaveTargetAtStart atStart;
    struct stat status {};
    struct stat linked {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
        ::stat(path.c_str(), &linked) == 0) {
        atStart.link = true;
        atStart.device = linked.st_dev;
        atStart.inode = linked.st_ino;
    }
    return atStart;
}

std::optional<std::string> SaveSoundSetting(const DataPaths& paths, bool soundsOn) {
    return SaveSoundSetting(paths, soundsOn, NoteSaveTarget(paths));
}

std::optional<std::string> SaveSoundSetting(const DataPaths& paths, bool soundsOn,
                                            const SaveTargetAtStart& atStart) {
    const std::string path = paths.CategoryFileToSave();
    const auto failure = [&](const std::string& reason) {
        return "Could not save the sound setting in " + PrintableFileName(path) + ": " + reason +
               ".";
    };
    if (const auto& problem = paths.SaveProblem())
        return failure(*problem);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    FolderWrite write;
    ReadForSave read;
    struct stat folderStatus {};
    if (paths.PlayerDir() && ::stat(folder.c_str(), &folderStatus) != 0) {
        // The player's own folder, private as the XDG base directories ask; made only for a
        // file that can be copied.
        if (const auto problem = ReadCategoryForSave(paths.CategoryFile(), true, read))
            return failure(*problem);
        if (const auto problem = write.MakePrivateFolders(folder))
            return failure(*problem);
    }
    // From the read to the rename no other writer changes the folder.
    if (const auto problem = write.Lock(folder))
        return failure(*problem == kFolderBusy ? std::string(kSaveFolderBusy) : *problem);

    const std::string source = paths.CategoryFile();
    const bool firstOwnCopy = path != source;
    std::string target = path;
    if (!firstOwnCopy) {
        if (const auto problem = SaveTarget(path, atStart, target))
            return failure(*problem);
    }
    if (const auto problem = ReadCategoryForSave(source, firstOwnCopy, read))
        return failure(*problem);
    const std::string setting = PadField(soundsOn ? "On" : "Off", CategoryRecord::kSettingWidth);
    if (!firstOwnCopy &&
        read.content.compare(CategoryRecord::kSettingOffset, setting.size(), setting) == 0)
        return std::nullopt;
    read.content.replace(CategoryRecord::kSettingOffset, setting.size(), setting);

    // The new file would take the old one's place even where the player made it read-only.
    if (!firstOwnCopy && ::access(target.c_str(), W_OK) != 0 && errno == EACCES)
        return failure("the file is read-only");
    // A first copy is made only while there is still none.
    if (firstOwnCopy)
        write.NoteMissing(target);
    else
        write.NoteRead(target, read.device, read.inode);
    if (const auto problem = write.Stage(target, read.content, read.permissions))
        return failure(*problem);
    if (const auto problem = write.Commit()) {
        return failure(problem->step == FolderWrite::Failure::Step::Check
                           ? "another program replaced the file while it was being saved"
                           : problem->problem);
    }
    return std::nullopt;
}
