// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "storage/data_paths.h"

// The only persisted setting: whether sounds are on, in the Setting field of record 1 of the
// category file.

// Whether a stripped Setting field means sounds on: "On" exactly, or nothing at all.
bool SoundSettingIsOn(std::string_view strippedSetting);

// SoundSettingIsOn of record 1's Setting. Opens the file read-only and never creates
// it; a category file that is missing, empty or unreadable reads as an empty Setting.
bool LoadSoundSetting(const DataPaths& paths);

// The category file that a save replaces, as it was when the game started: a link found then
// is the player's own and is followed; one that appears later is refused.
struct SaveTargetAtStart {
    bool link = false;
    dev_t device = 0;  // of the file the link led to
    ino_t inode = 0;
};
SaveTargetAtStart NoteSaveTarget(const DataPaths& paths);

// Why a save gave up when another writer held the folder for all of its wait (kFolderLockWait):
// the setting in the file stays as it was, and nothing retries.
inline constexpr std::string_view kSaveFolderBusy =
    "another program kept this folder busy for as long as the game could wait, so the setting "
    "was not saved; set Sounds again the next time you play";

// Writes "On" or "Off" into bytes 90-189 of the category file and changes nothing else; a crash
// leaves either the old or the new file whole, with its permission bits. Never creates the
// file, and refuses one shorter than a record or longer than kMostRecords records. The folder
// lock is held (one FolderWrite) from the read to the rename, and the file is replaced only while
// it is still the file that was read; a link is written through only when it was there at start,
// leading to the same file. Returns the reason in the player's words when the setting could not
// be saved, nothing when it was.
std::optional<std::string> SaveSoundSetting(const DataPaths& paths, bool soundsOn,
                                            const SaveTargetAtStart& atStart);
// The same for a caller that has just read the file: the target as it is now.
std::optional<std::string> SaveSoundSetting(const DataPaths& paths, bool soundsOn);
