#include "sound/cues.h"

#include "phrases/data_paths.h"

std::string CuePath(const std::string& programDir, Cue cue) {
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
    return DataPaths(programDir).WaveFile(file);
}
