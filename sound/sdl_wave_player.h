// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "sound/wave_player.h"

// Plays wave files through SDL2's audio subsystem, which it starts at the first play rather than
// at construction, without SDL's signal handlers. Each play opens a device for the file's own
// format, queues all samples, waits until they have been heard and closes the device again. A
// file whose header declares more than ten seconds is not read. Any failure returns at once and
// prints nothing; when the audio subsystem cannot start, the player stays silent from then on.
// The wait is bounded by the sound's length plus two seconds: a driver that stops consuming is
// given up and its device left open (closing it would block); the next play tries a fresh
// device.
class SdlWavePlayer : public WavePlayer {
  public:
    SdlWavePlayer() = default;
    ~SdlWavePlayer() override;
    SdlWavePlayer(const SdlWavePlayer&) = delete;
    SdlWavePlayer& operator=(const SdlWavePlayer&) = delete;

    void PlayToEnd(const std::string& path) override;

  private:
    bool StartAudio();

    bool audioStarted_ = false;
    // Set when starting audio failed; it is not tried again.
    bool audioStartFailed_ = false;
    // Set once a stuck device has been left open; audio is then never stopped.
    bool abandonedDevice_ = false;
};
