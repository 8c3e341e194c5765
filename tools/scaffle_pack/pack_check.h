// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tools/scaffle_pack/findings.h"

struct CategorySummary {
    std::string name;  // one of the five category names
    long records = 0;  // category records that carry the name
    long phrases = 0;  // phrase records in their phrase files, each file counted once
};

struct CheckReport {
    std::vector<Finding> findings;           // records of data files, or lines of sources
    std::vector<CategorySummary> summaries;  // the five categories, in the dialog's order
};

// Checks the category file and the phrase files in programDir as the game will read them; or,
// when the folder holds categories.txt, the text sources in it as build reads them. Reads
// only; never creates or changes a file.
CheckReport CheckPack(const std::string& folder);

// True when folder holds the sources of a pack (a categories.txt) rather than its data files.
bool IsSourceFolder(const std::string& folder);
