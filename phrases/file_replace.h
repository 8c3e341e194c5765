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

// The same in two steps, for several files that are all written before any is replaced.
// A temporary is named after its file: path + kTemporaryMark + six characters.
inline constexpr std::string_view kTemporaryMark = ".tmp-";

struct StagedFile {
    std::string path;       // the file it replaces
    std::string temporary;  // written and synced, not yet in place
};

// Writes bytes to a new temporary beside path and syncs it. Returns the reason on failure,
// with no temporary left behind.
std::optional<std::string> StageFile(const std::string& path, std::string_view bytes,
                                     mode_t permissions, StagedFile& staged);
// Renames the temporary over its file in one step. Returns the reason on failure; the
// temporary is then still there for DiscardStaged.
std::optional<std::string> PutInPlace(const StagedFile& staged);
void DiscardStaged(const StagedFile& staged);
// Makes the renames into folder survive a crash; the files are whole either way.
void SyncFolder(const std::string& folder);
// True when name ("sfcat.sfc.tmp-a1B2c3") is a temporary of the file fileName.
bool IsTemporaryOf(std::string_view name, std::string_view fileName);
