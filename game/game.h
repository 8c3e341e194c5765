#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_view.h"
#include "game/phrase_picker.h"
#include "phrases/category_flags.h"
#include "phrases/random_source.h"

// The game flow of the main window: start-up, New Game, setting up puzzles, applying guesses,
// counting misses, scoring and the game over. It reaches the window only through GameView.
class Game {
  public:
    // All references must outlive the game.
    Game(GameView& view, PhrasePicker& picker, RandomSource& random, CategoryFlags& flags,
         std::string programDir);

    // Start-up after the window is shown. Returns false when the phrase data cannot serve the
    // first puzzle; the reason has been shown in a message box then, and the program should
    // end with a non-zero status.
    bool StartUp();
    // Abandons the current game and starts a fresh one. Coming while a guess is being
    // applied, it runs right after that guess.
    void NewGame();
    // Applies one guess, a letter in any case. Ignored while another guess is being applied
    // (input handled while pending events are processed).
    void GuessLetter(std::string_view letter);
    // True while a guess is being applied; the letter strip ignores input then.
    bool IsApplyingGuess() const;
    // One tick of tmrGameOver.
    void GameOverTick();

    std::int16_t WrongCount() const;
    std::int16_t CorrectCount() const;
    bool GameOver() const;
    // The current phrase in capitals, Windows-1252.
    const std::string& CurrentPhrase() const;

    // TODO(game): the rest of the flow state and the board/figure call-outs.
};
