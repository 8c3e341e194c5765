// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/scaffle_pack/findings.h"

struct ListResult {
    std::vector<std::string> phrases;  // UTF-8, stripped as the game strips them
    std::vector<Finding> findings;     // what could not be read
};

// The phrases of programDir in record order: every category record in turn (only those whose
// Category is category, when given), and the records of its phrase file. Reads only.
ListResult ListPack(const std::string& programDir, const std::optional<std::string>& category);
