// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>

struct TryOptions {
    // The game program to play with; its wave files are taken from its folder. Empty: the
    // scaffle95 beside scaffle-pack itself.
    std::string game;
    // Build into this folder and leave it there; empty: a fresh temporary folder, removed once
    // the game has ended.
    std::string keep;
};

// Builds the pack from the sources in sourceDir into a program directory of its own, with a
// copy of the game and its wave files, plays it there and waits for the game to end. The
// game's own folder is never written. A source with errors is refused before anything is made;
// warnings are printed. Returns the game's exit status (128 + N when signal N ended it), or 1
// when the pack or the folder could not be made.
int TryPack(const std::string& sourceDir, const TryOptions& options, std::ostream& out,
            std::ostream& err);
