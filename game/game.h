// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board_summary.h"
#include "game/game_view.h"
#include "game/phrase_board.h"
#include "game/phrase_source.h"
#include "phrases/category_flags.h"
#include "phrases/random_source.h"
#include "sound/cues.h"
#include "storage/data_paths.h"

// The game flow of the main window: start-up, New Game, setting up puzzles, applying guesses,
// counting misses, scoring and the game over. It reaches the window only through GameView.
class Game {
  public:
    // All references must outlive the game. loadSoundSetting returns the stored sounds-on
    // setting; it is called once, by StartUp.
    Game(GameView& view, PhraseSource& phrases, RandomSource& random, CategoryFlags& flags,
         DataPaths paths, std::function<bool()> loadSoundSetting);
    // As above, reading the setting with LoadSoundSetting(paths).
    Game(GameView& view, PhraseSource& phrases, RandomSource& random, CategoryFlags& flags,
         DataPaths paths);

    // Start-up after the window is shown. Returns false when the phrase data cannot serve the
    // first puzzle; the reason has been shown in a message box then, and the program should
    // end with a non-zero status.
    bool StartUp();
    // Abandons the current game and starts a fresh one. Coming while a guess is being
    // applied, it runs right after that guess.
    void NewGame();
    // Applies one guess, a letter A-Z in any case. Ignored while another guess is being
    // applied (input handled while pending events are processed), after the game is over, and
    // while there is no puzzle because the phrase data failed.
    void GuessLetter(std::string_view letter);
    // True while a guess is being applied; the letter strip ignores input then.
    bool IsApplyingGuess() const;
    // One tick of tmrGameOver.
    void GameOverTick();
    // The category selection has changed. The current puzzle stays; but when the last set-up
    // found no phrase, a new one is tried with the new selection.
    void CategoriesChanged();

    std::int16_t WrongCount() const;
    // What the board shows, for its words: whether it holds a puzzle, its category, phrase and
    // revealed positions, the misses, the score and the outcome.
    BoardFacts Facts() const;

  private:
    struct FlowState {
        std::int16_t WrongCount = 0;
        std::int16_t CorrectCount = 0;
        bool GameOver = false;
        // Capitals; index 0 stays empty and is never compared.
        std::vector<std::string> UsedPhrases{std::string()};
        std::int16_t UsedCount = 0;
        std::int16_t GameOverStep = 0;
    };

    void RunNewGame();
    // Sets up the next puzzle. Returns the problem when the phrase data cannot serve one; the
    // board then has no puzzle and the letters are disabled.
    std::optional<std::string> SetUpBoard();
    void RedrawFigure();
    // Draws until a phrase this game has not shown comes, and returns it in capitals. Each draw
    // is shown in lblCat and Label2 at once, so while it runs they run ahead of the board.
    std::string PickUnusedPhrase();
    // Shows the picker's current pick in lblCat and Label2; returns its phrase in capitals.
    std::string ShowPick();
    bool IsUsed(std::string_view phraseInCapitals) const;
    void RecordUsedPhrase();
    void StartHistoryOver();
    void ClearPuzzle();
    void ShowDataProblem(const std::string& problem, std::string_view hint);

    void ApplyGuess(std::string_view letter);
    void RunSolvedSequence();
    void DrawNextPart();
    void RunGameOverSequence();
    void PlayCue(Cue cue);

    GameView& view_;
    PhraseSource& phrases_;
    RandomSource& random_;
    CategoryFlags& flags_;
    DataPaths paths_;
    std::function<bool()> loadSoundSetting_;

    FlowState state_;
    // The puzzle on the board: its phrase in capitals, which Label2's caption shows once the
    // pick is taken, and its category (both Windows-1252).
    std::string phrase_;
    std::string category_;
    PhraseCells cells_;
    // The letters missed on the puzzle on the board, whether it has been solved, and how many
    // puzzles were set up before it.
    std::string misses_;
    int puzzleNumber_ = 0;
    bool solved_ = false;
    bool hasPuzzle_ = false;
    bool applyingGuess_ = false;
    // A miss whose cue plays before the figure counts it: the facts already tell it.
    bool missBeforeCue_ = false;
    bool newGamePending_ = false;
};
