// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one name of candidates that wanted was probably meant to be: one or two edits away, the
// same in other letter case, or wanted with a doubled ".txt" ("a.sfp.txt.txt" for
// "a.sfp.txt"). Nothing when no candidate, or more than one, is that close.
std::optional<std::string> NearestName(std::string_view wanted,
                                       const std::vector<std::string>& candidates);
