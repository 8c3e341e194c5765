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
    std::vector<CategoryRecord> categories;  // in source order; Setting still empty
    std::vector<PhraseFile> phraseFiles;     // each file once, in the order first named
};

// Reads and checks the sources in sourceDir. Every refusal is appended to findings, with the
// file and line at fault; the plan is complete only when none was.
PackPlan PlanPack(const std::string& sourceDir, std::vector<Finding>& findings);

struct BuildOutcome {
    // Refusals (then nothing was written) or a failure to write.
    std::vector<Finding> findings;
    PackPlan plan;
    std::string soundSetting;  // "On" or "Off", as written into record 1
    bool settingKept = false;  // taken from the category file that was there before
};

// Builds the category file and the phrase files from the sources in sourceDir into programDir
// (created when missing). Each file is replaced whole; the category file is written last, so
// it never names a phrase file that is not there yet.
BuildOutcome BuildPack(const std::string& sourceDir, const std::string& programDir);
