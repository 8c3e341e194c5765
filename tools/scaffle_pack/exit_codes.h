// SPDX-License-Identifier: MIT
#pragma once

// Exit codes of scaffle-pack.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;  // refused input, errors found, or a file not readable
inline constexpr int kExitUsage = 2;     // the command line is wrong
inline constexpr int kExitWarnings = 3;  // check found warnings and no error
