#pragma once

#include <string>

// Plays a wave file to its end and only then returns. Never reports a failure: an empty path,
// a name not ending in "WAV" (any case), a missing, hidden or non-regular file, or any audio
// error returns at once, silently.
void PlayWave(const std::string& path);
