// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/scaffle_pack/exit_codes.h"

// Runs scaffle-pack with args (without the program name): results to out, problems to err.
// Returns the exit code.
int RunScafflePack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
