// SPDX-License-Identifier: MIT
#include "sound/cues.h"

std::string_view CueFileName(Cue cue) {
    switch (cue) {
        case Cue::Miss:
            return "draw.wav";
        case Cue::Solved:
            return "clap.wav";
        case Cue::FigureComplete:
            return "dead.wav";
    }
    return "draw.wav";
}

std::string CuePath(const DataPaths& paths, Cue cue) {
    return paths.WaveFile(CueFileName(cue));
}
