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
    // Counts the puzzles set up since the program started, so a new puzzle with the same
    // phrase is still news.
    int puzzleNumber = 0;
    std::string category;  // Windows-1252
    std::string phrase;    // capitals, Windows-1252
    // By position, 1 to the phrase's length; index 0 means nothing.
    std::vector<bool> revealed;
    // The misses of this game, which the figure shows; they carry over from puzzle to puzzle.
    int wrongCount = 0;
    // The letters missed on this phrase, in the order they were guessed.
    std::string misses;
    int correctCount = 0;
    PuzzleOutcome outcome = PuzzleOutcome::Playing;
};

// The board in words a screen reader reads well (UTF-8): the news of a solve or a game over
// first, then the category, the words and their letters, each word cell by cell (a hidden
// letter is "blank"), the misses of 10 with this phrase's letters, and the score. Hidden
// letters never appear in it.
std::string BoardSummary(const BoardFacts& facts);

// What changed from before to now, short first, for a screen reader to say at once (UTF-8):
// a new puzzle, a hit with the words it filled in, a miss with the part of the figure just
// drawn, a solve, a game over or a lack of phrases. Empty when nothing a player can hear
// changed, such as a repeated or ignored key. Hidden letters never appear in it.
std::string BoardNews(const BoardFacts& before, const BoardFacts& now);
