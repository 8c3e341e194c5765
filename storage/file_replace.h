// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/owned_fd.h"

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

// The same in two steps, for several files that are all written before any is replaced; the
// owner is kept in the same way. A
// staged file is locked until it is put in place or discarded, so that no other replacement
// takes it for a leftover.
class StagedFile {
  public:
    const std::string& Path() const { return path_; }            // the file it replaces
    const std::string& Temporary() const { return temporary_; }  // written and synced

  private:
    friend std::optional<std::string> StageFile(const std::string&, std::string_view, mode_t,
                                                StagedFile&);
    friend std::optional<std::string> PutInPlace(StagedFile&);
    friend void DiscardStaged(StagedFile&);

    std::string path_;
    std::string temporary_;
    OwnedFd fd_;
};

// Removes the leftovers of killed replacements of path, then writes bytes to a new temporary
// beside path and syncs it. Returns the reason on failure, with no temporary left behind.
std::optional<std::string> StageFile(const std::string& path, std::string_view bytes,
                                     mode_t permissions, StagedFile& staged);
// Renames the temporary over its file in one step. Returns the reason on failure; the
// temporary is then still there for DiscardStaged.
std::optional<std::string> PutInPlace(StagedFile& staged);
void DiscardStaged(StagedFile& staged);
// Removes the temporary files that replacements of path killed before their rename left
// behind, and only those; StageFile and ReplaceFile do it first.
void RemoveLeftoverTemps(const std::filesystem::path& path);
// Makes the renames into folder survive a crash; the files are whole either way.
void SyncFolder(const std::string& folder);

// Makes the folder at path and any missing folder above it, each private to the player (0700)
// as the XDG base directories ask, noting each folder it made in made. Returns the reason when
// path is no folder afterwards.
std::optional<std::string> MakeFolders(const std::string& path,
                                       std::vector<std::string>* made = nullptr);
// The same with the mode given (the umask applies), noting each folder it made in made, parents
// first. Returns 0, or the errno of the failure: ENOTDIR when something else has a name.
int MakeFolderSteps(const std::string& path, mode_t mode, std::vector<std::string>* made = nullptr);
