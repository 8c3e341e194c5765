// SPDX-License-Identifier: MIT
#include "sound/cues.h"

std::string CuePath(const DataPaths& paths, Cue cue) {
    const char* file = "draw.wav";
    switch (cue) {
        case Cue::Miss:
            file = "draw.wav";
            break;
        case Cue::Solved:
            file = "clap.wav";
            break;
        case Cue::FigureComplete:
            file = "dead.wav";
            break;
    }
    return paths.WaveFile(file);
}
