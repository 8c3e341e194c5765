#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// Puts bytes in place of the file at path with one rename, so that readers and a crash see the
// old file or the new one, never a part. The new file gets the permission bits given. Returns
// the reason on failure ("the disk is full (No space left on device)"), with no temporary file
// left behind.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes,
                                       mode_t permissions);

// The permission bits of a new data file: readable and writable by everyone the umask allows.
mode_t NewFilePermissions();
