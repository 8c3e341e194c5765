// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "phrases/data_paths.h"

// The game's three sound cues, each a wave file in the program directory.
enum class Cue {
    Miss,            // draw.wav: a guessed letter occurs nowhere in the phrase
    Solved,          // clap.wav: the last hidden letter was revealed
    FigureComplete,  // dead.wav: the tenth figure part; also the About picture
};

// The path of the cue's wave file among the data files.
std::string CuePath(const DataPaths& paths, Cue cue);
