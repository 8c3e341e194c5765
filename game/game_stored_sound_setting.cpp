// SPDX-License-Identifier: MIT
#include "game/game.h"
#include "phrases/sound_setting.h"

// Kept in a file of its own, so that a program which passes its own setting source does not
// need the category file code.
Game::Game(GameView& view, PhraseSource& phrases, RandomSource& random, CategoryFlags& flags,
           DataPaths paths)
    : Game(view, phrases, random, flags, paths, [paths] { return LoadSoundSetting(paths); }) {}
