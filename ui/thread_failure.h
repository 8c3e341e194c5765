// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Under a limit on processes or memory, Qt cannot start the threads it relies on (the display
// connection's reader, the accessibility bus, the painter's helpers), says so in a warning, and
// then waits for them forever. Once this is installed, that warning ends the program at once:
// the player reads why on standard error, and the status is 1. Install it before the
// application object exists; every other message goes on to the handler installed before.
void EndWhenAThreadCannotStart();

// What the player reads, given the system's reason (may be empty).
std::string ThreadFailureMessage(const std::string& reason);
