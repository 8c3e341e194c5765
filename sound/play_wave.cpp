#include "sound/play_wave.h"

void PlayWave(const std::string& path) {
    (void)path;  // playback arrives with the audio player
}
