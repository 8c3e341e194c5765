// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

class FileProbe;
class WavePlayer;

// Plays a wave file to its end and only then returns. Never reports a failure: an empty path,
// a name not ending in "WAV" (any case), a missing, hidden or non-regular file, or any audio
// error returns at once, silently. The audio player, SDL in a module beside the executable, is
// loaded at the first call that gets past these checks.
void PlayWave(const std::string& path);

// PlayWave or a stand-in with its contract. The windows play every cue through one, so a test
// can note what would be played instead of hearing it.
using PlayWaveFunction = std::function<void(const std::string& path)>;

// PlayWave's checks with the probe and the player supplied by the caller. The probe is asked
// only about a path whose last three characters are "WAV" in any case; the player gets the path
// only when the probe has found the file. Nothing thrown by either escapes.
void PlayWaveWith(const std::string& path, FileProbe& probe, WavePlayer& player);
