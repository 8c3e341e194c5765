// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/near_name.h"

#include <algorithm>
#include <numeric>

#include "tools/scaffle_pack/pack_files.h"

namespace {

// Finds the single candidate that a name may have been meant as. IsNear tries the cheap
// comparisons before Edits counts the changes, and NearestName gives up at a second near candidate
// rather than guess.
constexpr std::size_t kMostEdits = 2;

// Insertions, deletions and substitutions that turn a into b (Levenshtein).
std::size_t Edits(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // One row serves the whole table: diagonal saves the upper-left value that writing row[j]
        // would destroy. Turning "ab" into "b" ends at 1.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool IsNear(std::string_view wanted, std::string_view candidate) {
    const std::string lowerWanted = LowerAscii(wanted), lowerCandidate = LowerAscii(candidate);
    if (lowerWanted == lowerCandidate)
        return true;
    if (lowerWanted.ends_with(".txt.txt") &&
        lowerWanted.substr(0, lowerWanted.size() - 4) == lowerCandidate)
        return true;
    const std::size_t longer = std::max(wanted.size(), candidate.size());
    const std::size_t shorter = std::min(wanted.size(), candidate.size());
    // Each edit changes the length by at most one, so a gap above kMostEdits rules the candidate
    // out without the table.
    return longer - shorter <= kMostEdits && Edits(wanted, candidate) <= kMostEdits;
}

}  // namespace

std::optional<std::string> NearestName(std::string_view wanted,
                                       const std::vector<std::string>& candidates) {
    std::optional<std::string> found;
    for (const auto& candidate : candidates) {
        // An exact match is passed over, as it would be no correction.
        if (candidate == wanted || !IsNear(wanted, candidate))
            continue;
        if (found)
            return std::nullopt;
        found = candidate;
    }
    return found;
}
