// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <optional>

// The game's own options, --help and --version, read from what the application object leaves
// of the command line once Qt has taken its own options. Needs no window.
// Returns the exit status when the program should end at once (help or version printed on
// standard output: 0; an unknown option or argument, told on standard error with the usage: 2),
// or nothing when the game should start.
std::optional<int> HandleCommandLine(const QStringList& arguments);

class DisplayCheck;

// Once the application object has been made after display: the exit status when the program
// should end at once (help, version, a wrong argument, or no display: a line on standard error
// and 1), or nothing when the game goes on, and Qt's messages are let through.
std::optional<int> EndOfStartUpChecks(DisplayCheck& display);
