// SPDX-License-Identifier: MIT
#include "storage/folder_write.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

FolderWrite::~FolderWrite() {
    // Members are destroyed after this body, so the cleanup still runs under the lock. After a
    // successful commit both lists are empty and nothing is removed.
    Abandon();
}

int FolderWrite::MakeFolders(const std::string& folder, mode_t mode) {
    return MakeFolderSteps(folder, mode, &madeFolders_);
}

std::optional<std::string> FolderWrite::MakePrivateFolders(const std::string& folder) {
    // The leading :: picks the free function; the member of that name takes a mode instead. Both
    // record into the same list, which Abandon undoes.
    return ::MakeFolders(folder, &madeFolders_);
}

std::optional<std::string> FolderWrite::Lock(const std::string& folder,
                                             std::chrono::milliseconds wait) {
    return lock_.Take(folder, wait);
}

void FolderWrite::NoteRead(const std::string& path, dev_t device, ino_t inode) {
    noted_.push_back({path, true, device, inode});
}

void FolderWrite::NoteMissing(const std::string& path) {
    noted_.push_back({path, false, 0, 0});
}

std::optional<std::string> FolderWrite::Stage(const std::string& path, std::string_view bytes,
                                              mode_t permissions) {
    StagedFile file;
    if (auto problem = StageFile(path, bytes, permissions, file))
        return problem;
    // Reached only on success, so Abandon meets no half-staged file.
    staged_.push_back(std::move(file));
    return std::nullopt;
}

bool FolderWrite::StillAsNoted(const Noted& noted) {
    struct stat status {};
    // lstat does not follow links: a link put in the file's place fails the regular file test, and
    // even a dangling one counts as present.
    const bool present = ::lstat(noted.path.c_str(), &status) == 0;
    if (!noted.present)
        return !present;
    return present && S_ISREG(status.st_mode) && status.st_dev == noted.device &&
           status.st_ino == noted.inode;
}

std::optional<FolderWrite::Failure> FolderWrite::Commit() {
    // All notes are checked before the first rename, so a mismatch leaves every file unreplaced.
    for (const Noted& noted : noted_) {
        if (!StillAsNoted(noted)) {
            Abandon();
            return Failure{Failure::Step::Check, noted.path, std::string(), {}};
        }
    }
    std::vector<std::string> replaced;
    std::set<std::string> folders;
    for (StagedFile& file : staged_) {
        if (auto problem = PutInPlace(file)) {
            // Built before Abandon, which clears staged_ and with it the file this refers to.
            Failure failure{Failure::Step::Rename, file.Path(), std::move(*problem),
                            std::move(replaced)};
            Abandon();
            return failure;
        }
        replaced.push_back(file.Path());
        // A set, so "a/x" and "a/y" sync "a" once.
        folders.insert(std::filesystem::path(file.Path()).parent_path().string());
    }
    // Emptying both lists makes the write final: a later Abandon, the destructor's included, finds
    // nothing to undo.
    staged_.clear();
    madeFolders_.clear();
    for (const std::string& folder : folders)
        SyncFolder(folder);
    return std::nullopt;
}

void FolderWrite::Abandon() {
    for (StagedFile& file : staged_)
        DiscardStaged(file);
    staged_.clear();
    // Only empty folders go: one that a file was renamed into keeps it.
    std::error_code ignored;
    // Parents were noted first, so going backwards removes "a/b" before "a", which would otherwise
    // not be empty yet.
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it)
        std::filesystem::remove(*it, ignored);
    madeFolders_.clear();
}
