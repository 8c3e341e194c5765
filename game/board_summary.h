// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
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

// What a player may not have heard of the lines spoken before: a later key cuts a screen
// reader's speech short.
struct UnheardNews {
    // The line before may have been cut short.
    bool cutShort = false;
    // The letters missed in lines that may have been cut short, in the order they were guessed.
    std::string misses;
};

// All texts below are UTF-8, hand the speech engine no ":", "(" or ")" (it would say them as
// words) and never give a hidden letter away. Words of symbols alone ("&") are said, not
// counted as words of no letters.

// The whole board, for "where am I": the news of a solve or a game over first, then the
// category; while no letter is shown the word lengths, else each word with its runs of hidden
// letters counted ("5 blanks, E, blank") and a word with nothing shown told by its length; the
// letters found, the misses of 10 with this phrase's letters, and the score.
std::string BoardSummary(const BoardFacts& facts);

// What changed from before to now, short first, for a screen reader to say at once: a new
// puzzle (category, lengths, misses), a hit (the letter, how many, the words it filled in), a
// miss with the part of the figure just drawn, a solve, a game over or a lack of phrases. When
// lines that named misses may have been cut short, this one names those misses again and
// carries the count. Empty when nothing a player can hear changed.
std::string BoardNews(const BoardFacts& before, const BoardFacts& now,
                      const UnheardNews& unheard = {});

// The letters missed from before to now on the same puzzle, in order.
std::string NewMisses(const BoardFacts& before, const BoardFacts& now);

// A letter typed again, which costs nothing; carries the unheard news like BoardNews.
std::string RepeatNews(char letter, const BoardFacts& now, const UnheardNews& unheard = {});

// "Sounds on" or "Sounds off".
std::string SoundsNews(bool on);

// The letter of a guessed letter's button as a screen reader reads it: "E guessed".
std::string GuessedLetterName(char letter);

// How many words a speech engine says for text, a mark it names counted as a word.
std::size_t SpokenWordCount(std::string_view text);

// How long a screen reader takes, at its default rate and with the delay before it starts, to
// say what a line is about (its first sentence), in seconds: a key pressed sooner may have
// cut it short.
double SecondsUntilHeard(std::string_view line);
