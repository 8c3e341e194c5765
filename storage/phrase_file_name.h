// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A category record's PhraseFile comes from outside, and it decides a path: it must name a
// file inside the program directory. Both "/" and "\" separate its steps, so files written on
// Windows still work.

// Why name cannot serve as a phrase file name (empty, absolute, a drive letter, a ".." step, a
// NUL byte, or no file at its end), in the player's words; nothing when it is safe.
std::optional<std::string> PhraseFileNameProblem(std::string_view name);

// programDir + "/" + name with every "\" turned into "/". Only for names without a problem.
std::string PhraseFilePath(const std::string& programDir, std::string_view name);

// The file a name stands for, relative to the program directory: "/" between steps and "."
// steps folded, so "sub\\.\\tv.sfp" and "sub/tv.sfp" share the key "sub/tv.sfp". Only for
// names without a problem.
std::string PhraseFileKey(std::string_view name);
