// SPDX-License-Identifier: MIT
#include "sound/play_wave.h"

#include <algorithm>

#include "sound/file_probe.h"
#include "sound/module_wave_player.h"
#include "sound/wave_player.h"

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only the last three characters count: "xwav" passes, "x.wave" does not.
bool EndsInWav(const std::string& path) {
    const std::string::size_type count = std::min<std::string::size_type>(3, path.size());
    std::string tail = path.substr(path.size() - count);
    std::transform(tail.begin(), tail.end(), tail.begin(), UpperAscii);
    return tail == "WAV";
}

}  // namespace

void PlayWaveWith(const std::string& path, FileProbe& probe, WavePlayer& player) {
    try {
        if (path.empty() || !EndsInWav(path)) {
            return;
        }
        if (!probe.IsVisibleRegularFile(path)) {
            return;
        }
        player.PlayToEnd(path);
    } catch (...) {
        // A cue that cannot sound must never disturb the game.
    }
}

void PlayWave(const std::string& path) {
    try {
        static DiskFileProbe probe;
        // Sounds off, no sound is ever played, and the audio libraries are never loaded.
        static ModuleWavePlayer player(SdlPlayerModulePath());
        PlayWaveWith(path, probe, player);
    } catch (...) {
    }
}
