// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "sound/cue_list.h"
#include "storage/data_paths.h"

// Every cue, in the order of sound/cues.list.
inline constexpr std::array<Cue, kCueCount> kCues = [] {
    std::array<Cue, kCueCount> cues{};
    for (std::size_t i = 0; i < kCueCount; ++i)
        cues[i] = static_cast<Cue>(i);
    return cues;
}();

// The name of the cue's wave file ("draw.wav").
std::string_view CueFileName(Cue cue);

// The path of the cue's wave file among the data files.
std::string CuePath(const DataPaths& paths, Cue cue);
