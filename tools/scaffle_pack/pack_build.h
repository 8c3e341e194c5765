// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "phrases/records.h"
#include "tools/scaffle_pack/findings.h"

// What a build writes, made from the text sources before anything is written.
struct PackPlan {
    struct PhraseFile {
        std::string name;                  // as stored in PhraseFile, Windows-1252
        std::vector<std::string> phrases;  // Windows-1252, in source order
    };
    std::vector<CategoryRecord> categories;   // in source order; Setting still empty
    std::vector<std::size_t> fileOfCategory;  // index into phraseFiles, per category record
    std::vector<PhraseFile> phraseFiles;      // each file once, in the order first named
};

// Reads and checks the sources in sourceDir. Every refusal (an error) and every warning is
// appended to findings, in file and line order, with the file, line and column at fault; the
// plan is complete only when no error was found.
PackPlan PlanPack(const std::string& sourceDir, std::vector<Finding>& findings);

struct BuildOptions {
    bool strict = false;  // warnings refuse the build too
};

struct BuildOutcome {
    // Errors and warnings of the sources, then any refusal of the target or failure to write.
    std::vector<Finding> findings;
    PackPlan plan;
    std::string soundSetting;  // "On" or "Off", as written into record 1
    bool settingKept = false;  // taken from the category file that was there before
    bool built = false;        // every file is in place
    // When a build failed after it began to replace files: the paths it replaced, in order.
    // Empty on failure means the target was left as it was.
    std::vector<std::string> replaced;
};

// Builds the category file and the phrase files from the sources in sourceDir into programDir
// (created when missing). Before anything is written it refuses errors in the sources (and,
// when strict, warnings), a target that is the source folder, and a phrase file name that
// would replace one of the game's own files, a source, or a file that is no phrase file of
// the target's pack. Every file is then written to a temporary beside it and synced, and only
// then renamed into place, the category file last; temporaries that an interrupted build left
// are removed first.
BuildOutcome BuildPack(const std::string& sourceDir, const std::string& programDir,
                       const BuildOptions& options = {});
