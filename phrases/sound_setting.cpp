// SPDX-License-Identifier: MIT
#include "phrases/sound_setting.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "phrases/file_replace.h"
#include "phrases/read_only_file.h"
#include "phrases/records.h"
#include "phrases/text_encoding.h"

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

std::optional<std::string> SaveSoundSetting(const DataPaths& paths, bool soundsOn) {
    const std::string source = paths.CategoryFile();
    const std::string path = paths.CategoryFileToSave();
    const bool firstOwnCopy = path != source;
    const auto failure = [&](const std::string& reason) {
        return "Could not save the sound setting in " + PrintableFileName(path) + ": " + reason +
               ".";
    };
    if (const auto& problem = paths.SaveProblem())
        return failure(*problem);
    std::string content;
    mode_t permissions = 0;
    try {
        const ReadOnlyFile file(source);
        // The whole file is rewritten, so its size must stay within what the game reads.
        if (file.Length() > kMostRecords * static_cast<std::int64_t>(CategoryRecord::kLength)) {
            return failure("the file is longer than the " + std::to_string(kMostRecords) +
                           " records the game reads (" + std::to_string(file.Length()) + " bytes)");
        }
        content = file.ReadAt(0, static_cast<std::size_t>(file.Length()));
        permissions = firstOwnCopy ? NewFilePermissions() : file.Permissions();
    } catch (const FileProblem& problem) {
        if (firstOwnCopy)
            return failure("the file to copy, " + PrintableFileName(source) + ", " +
                           problem.what());
        return failure(std::string("the file ") + problem.what());
    }
    if (content.size() < CategoryRecord::kLength) {
        return failure("the file is shorter than one record (" + std::to_string(content.size()) +
                       " of " + std::to_string(CategoryRecord::kLength) + " bytes)");
    }
    const std::string setting = PadField(soundsOn ? "On" : "Off", CategoryRecord::kSettingWidth);
    if (!firstOwnCopy &&
        content.compare(CategoryRecord::kSettingOffset, setting.size(), setting) == 0)
        return std::nullopt;
    content.replace(CategoryRecord::kSettingOffset, setting.size(), setting);

    std::filesystem::path target = path;
    std::error_code error;
    if (firstOwnCopy) {
        // The player's own folder, private as the XDG base directories ask.
        if (const auto problem = MakeFolders(target.parent_path()))
            return failure(*problem);
    } else if (std::filesystem::is_symlink(target, error)) {
        // A link is followed, so the file it names is changed and the link stays.
        const auto resolved = std::filesystem::canonical(target, error);
        if (!error)
            target = resolved;
    }
    // The new file would take the old one's place even where the player made it read-only.
    if (!firstOwnCopy && ::access(target.c_str(), W_OK) != 0 && errno == EACCES)
        return failure("the file is read-only");
    if (const auto problem = ReplaceFile(target.string(), content, permissions))
        return failure(*problem);
    return std::nullopt;
}
