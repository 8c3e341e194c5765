// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Plays one wave file. PlayToEnd returns only when the sound has finished, or at once when the
// file cannot be played; a failure is never reported.
class WavePlayer {
  public:
    virtual ~WavePlayer() = default;
    virtual void PlayToEnd(const std::string& path) = 0;
};
