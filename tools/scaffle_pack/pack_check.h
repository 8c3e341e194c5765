// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tools/scaffle_pack/findings.h"

// Phrases longer than this wrap into so many board lines that they crowd the score line.
inline constexpr std::size_t kLongPhraseCharacters = 60;
// A word is never broken; a longer one runs past the end of its line into the gallows picture.
inline constexpr std::size_t kLongWordCharacters = 18;

struct CategorySummary {
    std::string name;  // one of the five category names
    long records = 0;  // category records that carry the name
    long phrases = 0;  // phrase records in their phrase files, each file counted once
};

struct CheckReport {
    std::vector<Finding> findings;           // record numbers, not lines
    std::vector<CategorySummary> summaries;  // the five categories, in the dialog's order
};

// Checks the category file and the phrase files in programDir as the game will read them.
// Reads only; never creates or changes a file.
CheckReport CheckPack(const std::string& programDir);
