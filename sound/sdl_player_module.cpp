// SPDX-License-Identifier: MIT
// The SDL player as a loadable module, so that SDL and the audio libraries it pulls in are
// mapped only when the first sound plays.
#include "sound/sdl_wave_player.h"
#include "sound/wave_player_module.h"

extern "C" __attribute__((visibility("default"))) WavePlayer* scaffle_create_wave_player_v1() {
    return new SdlWavePlayer;
}
