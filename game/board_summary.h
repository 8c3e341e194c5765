// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the current puzzle stands, for the board's words.
enum class PuzzleOutcome {
    Playing,
    // Every letter was found; the next puzzle is not set up yet.
    Solved,
    // The tenth miss ended the game and revealed the phrase.
    GameOver,
};

// What the board shows, as plain facts of the game.
struct BoardFacts {
    // False while the phrase data failed and there is nothing to guess.
    bool hasPuzzle = false;
    std::string category;  // Windows-1252
    std::string phrase;    // capitals, Windows-1252
    // By position, 1 to the phrase's length; index 0 means nothing.
    std::vector<bool> revealed;
    // The missed letters of this game, in the order they were guessed.
    std::string misses;
    int correctCount = 0;
    PuzzleOutcome outcome = PuzzleOutcome::Playing;
};

// The board in words a screen reader reads well (UTF-8): the news of a solve or a game over
// first, then the category, each word cell by cell (a hidden letter is "blank"), the misses of
// 10 with their letters, and the score. Hidden letters never appear in it.
std::string BoardSummary(const BoardFacts& facts);
