// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// Puts bytes in place of the file at path with one rename, so that readers and a crash see the
// old file or the new one, never a part. The new file gets the permission bits given, and the
// owner and group of the file it replaces; when the owner cannot be kept, nothing changes and
// the reason is returned. Returns
// the reason on failure ("the disk is full (No space left on device)"), with no temporary file
// left behind. Temporary files of earlier replacements of path that were killed before their
// rename are removed first; no reader ever takes one for the file.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes,
                                       mode_t permissions);

// The permission bits of a new data file: readable and writable by everyone the umask allows.
mode_t NewFilePermissions();

// Makes the folder at path and any missing folder above it, each private to the player (0700)
// as the XDG base directories ask. Returns the reason when path is no folder afterwards.
std::optional<std::string> MakeFolders(const std::string& path);
