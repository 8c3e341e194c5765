// SPDX-License-Identifier: MIT
#pragma once

#include "sound/wave_player.h"

// The module's file name, beside the game, which loads it at the first sound.
inline constexpr char kSdlPlayerModuleName[] = "scaffle95-sdl-player.so";

// The one symbol a wave player module exports: it makes a player that the caller owns. The
// version is part of the name, so a module of another build fails to load instead of
// misbehaving.
inline constexpr char kCreateWavePlayerSymbol[] = "scaffle_create_wave_player_v1";
using CreateWavePlayerFunction = WavePlayer* (*)();
