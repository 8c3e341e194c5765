// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "sound/wave_player.h"

// A wave player that lives in a loadable module, loaded at the first play: until a sound
// plays, none of the audio libraries the module needs is in the process. A module that is
// missing or cannot be loaded, or has no player to give, leaves this player silent for good,
// as any other audio failure would. The module stays loaded until the process ends.
class ModuleWavePlayer : public WavePlayer {
  public:
    explicit ModuleWavePlayer(std::string modulePath);
    ~ModuleWavePlayer() override;
    ModuleWavePlayer(const ModuleWavePlayer&) = delete;
    ModuleWavePlayer& operator=(const ModuleWavePlayer&) = delete;

    void PlayToEnd(const std::string& path) override;

    // True once the module has been loaded and has made its player.
    bool Loaded() const { return player_ != nullptr; }

  private:
    void Load();

    std::string modulePath_;
    bool tried_ = false;
    std::unique_ptr<WavePlayer> player_;
};

// The SDL player's module, beside the running executable (links resolved): the file
// scaffle95-sdl-player.so in its directory. Empty when the executable cannot be found.
std::string SdlPlayerModulePath();
