// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "phrases/data_paths.h"

// The only persisted setting: whether sounds are on, in the Setting field of record 1 of the
// category file.

// Whether a stripped Setting field means sounds on: "On" exactly, or nothing at all.
bool SoundSettingIsOn(std::string_view strippedSetting);

// SoundSettingIsOn of record 1's Setting. Opens the file read-only and never creates
// it; a category file that is missing, empty or unreadable reads as an empty Setting.
bool LoadSoundSetting(const DataPaths& paths);

// Writes "On" or "Off" into bytes 90-189 of the category file and changes nothing else; a crash
// leaves either the old or the new file whole, with its permission bits. Never creates the
// file, and refuses one shorter than a record or longer than kMostRecords records. Returns the
// reason in the player's words when the setting could not be saved, nothing when it was.
std::optional<std::string> SaveSoundSetting(const DataPaths& paths, bool soundsOn);
