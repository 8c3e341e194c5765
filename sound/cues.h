// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "storage/data_paths.h"

// The game's three sound cues, each a wave file in the program directory.
enum class Cue {
    Miss,            // draw.wav: a guessed letter occurs nowhere in the phrase
    Solved,          // clap.wav: the last hidden letter was revealed
    FigureComplete,  // dead.wav: the tenth figure part; also the About picture
};

// Every cue, in the order above.
inline constexpr Cue kCues[] = {Cue::Miss, Cue::Solved, Cue::FigureComplete};

// The name of the cue's wave file ("draw.wav").
std::string_view CueFileName(Cue cue);

// The path of the cue's wave file among the data files.
std::string CuePath(const DataPaths& paths, Cue cue);
