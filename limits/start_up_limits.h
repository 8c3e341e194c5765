// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Two limits of the system that a program only finds out about when it is too late: a file it
// cannot open in the middle of a save, a stack that runs out in a library. They are checked
// once, before anything else starts.
struct LimitNeeds {
    // Files the program may have open at once, on top of those it was started with.
    std::size_t openFiles = 0;
    // The stack of the main thread and of every thread started without a size of its own.
    std::size_t stackBytes = 0;
};

// What the game needs: measured peaks (the display connection, the event loop's wake-ups, the
// accessibility bus, a sound, the files of a save) with room to spare.
inline constexpr LimitNeeds kGameNeeds{20, 1024 * 1024};

// Raises the soft limits: open files to the hard limit, the stack to what is needed when the
// hard limit allows it. Returns nothing when the needs are then met; else one line for the
// player that says which limit is too small and what to do. who names what cannot start, as in
// "Scaffle 95 cannot start".
std::optional<std::string> RaiseLimitsFor(const LimitNeeds& needs, const std::string& who);
