// SPDX-License-Identifier: MIT
#include "sound/cues.h"

std::string_view CueFileName(Cue cue) {
    const auto index = static_cast<std::size_t>(cue);
    // A value outside the table falls back to the first cue's file instead of reading past the
    // end.
    return index < kCueFileNames.size() ? kCueFileNames[index] : kCueFileNames.front();
}

std::string CuePath(const DataPaths& paths, Cue cue) {
    return paths.WaveFile(CueFileName(cue));
}
