// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// The game's command line: --help and --version, and the standard options of the Qt toolkit,
// which it leaves in argv for the application object. Runs before any window exists and
// needs no display.
// Returns the exit status when the program should end at once (help or version printed on
// standard output: 0; an unknown argument, or a Qt option without its value, told on standard
// error with the usage: 2), or nothing when the game should start.
std::optional<int> HandleCommandLine(int argc, char** argv);
