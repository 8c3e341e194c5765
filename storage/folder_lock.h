// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "storage/owned_fd.h"

// How long a writer waits for another one to finish with a folder before it gives up.
inline constexpr std::chrono::milliseconds kFolderLockWait{2000};
// Why FolderLock::Take gave up: another writer held the folder for all of the wait.
inline constexpr std::string_view kFolderBusy =
    "another program is writing into this folder; try again when it has finished";

// The lock that every writer of a data folder (the game's save, scaffle-pack build) holds from
// before it reads what it will replace until its last rename, so that no writer undoes
// another's change. It is an exclusive flock(2) on the folder itself, which a shell takes with
// flock(1): "flock -w 2 FOLDER COMMAND".
class FolderLock {
  public:
    // Takes the lock of folder, waiting at most wait while another writer holds it. Returns
    // the reason when it was not taken: kFolderBusy, or why the folder could not be locked.
    std::optional<std::string> Take(const std::string& folder,
                                    std::chrono::milliseconds wait = kFolderLockWait);
    void Release();
    bool Held() const { return fd_.IsOpen(); }

  private:
    OwnedFd fd_;
};
