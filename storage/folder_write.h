// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file_replace.h"
#include "storage/folder_lock.h"

// One write into a data folder, the way every writer of the game's files makes it (the save of
// the sound setting, scaffle-pack build):
//   1. MakeFolders for what must exist, then Lock, before anything is read;
//   2. NoteRead or NoteMissing for each file whose state the new files depend on;
//   3. Stage each new file, written beside its place and synced;
//   4. Commit: checks that the noted files are as they were read, renames the staged files into
//      place in the order staged, and syncs their folders.
// Until a commit begins, a failure or a write that is dropped leaves the folder as it was: the
// temporaries go, and so do the folders it made, when they are empty. A commit that fails part
// way says which files are already in place; those cannot be taken back.
class FolderWrite {
  public:
    FolderWrite() = default;
    ~FolderWrite();
    FolderWrite(const FolderWrite&) = delete;
    FolderWrite& operator=(const FolderWrite&) = delete;

    // Makes folder and any missing folder above it with mode (the umask applies), noting those
    // made. Returns 0, or the errno of the failure: ENOTDIR when something else has a name.
    int MakeFolders(const std::string& folder, mode_t mode);
    // The same, private to the player (0700), with the failure in the player's words.
    std::optional<std::string> MakePrivateFolders(const std::string& folder);

    // Takes the lock of folder (FolderLock::Take), held until the write goes.
    std::optional<std::string> Lock(const std::string& folder,
                                    std::chrono::milliseconds wait = kFolderLockWait);

    // The file at path was read as the file device/inode; nothing is replaced unless it is still
    // that regular file at commit.
    void NoteRead(const std::string& path, dev_t device, ino_t inode);
    // Nothing was at path; nothing is replaced if something is there at commit.
    void NoteMissing(const std::string& path);

    // Writes bytes to a temporary beside path with the permission bits given and syncs it
    // (StageFile). Returns the reason on failure; what was staged before stays staged.
    std::optional<std::string> Stage(const std::string& path, std::string_view bytes,
                                     mode_t permissions);

    struct Failure {
        enum class Step { Check, Rename };
        Step step;
        std::string path;                   // the file at fault
        std::string problem;                // for Rename, why it failed; empty for Check
        std::vector<std::string> replaced;  // the files already in place, in order
    };
    // Checks, then puts every staged file in place, then syncs. Nothing on success.
    std::optional<Failure> Commit();

    // Drops the staged files and the folders made; the lock stays until the write goes.
    void Abandon();

  private:
    struct Noted {
        std::string path;
        bool present;
        dev_t device;
        ino_t inode;
    };
    // Whether the file at path is as noted.
    static bool StillAsNoted(const Noted& noted);

    FolderLock lock_;
    std::vector<std::string> madeFolders_;  // parents first
    std::vector<Noted> noted_;
    std::vector<StagedFile> staged_;
};
