// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit codes of scaffle-pack.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;  // refused input, errors found, or a file not readable
inline constexpr int kExitUsage = 2;     // the command line is wrong
inline constexpr int kExitWarnings = 3;  // check found warnings and no error

// Runs scaffle-pack with args (without the program name): results to out, problems to err.
// Returns the exit code.
int RunScafflePack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
