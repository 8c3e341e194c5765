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
#include "phrases/data_paths.h"
#include "phrases/random_source.h"
#include "sound/cues.h"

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
    std::int16_t CorrectCount() const;
    bool GameOver() const;
    std::int16_t UsedCount() const;
    std::int16_t GameOverStep() const;
    // False while there is no phrase to guess because the phrase data failed.
    bool HasPuzzle() const;
    // The current phrase in capitals, Windows-1252.
    const std::string& CurrentPhrase() const;
    const PhraseCells& Cells() const;
    // What the board shows, for its words: category, cells, misses, score and outcome.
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
    void PickUnusedPhrase();
    void TakePick();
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
    // The current phrase in capitals: Label2's caption.
    std::string phrase_;
    PhraseCells cells_;
    // What the board's words tell, besides the cells: the category and the phrase laid out on
    // the board (Windows-1252; phrase_ runs ahead of it while the next pick is being drawn),
    // the letters missed on that phrase, whether it has been solved, and how many puzzles
    // were set up before.
    std::string shownCategory_;
    std::string shownPhrase_;
    std::string misses_;
    int puzzleNumber_ = 0;
    bool solved_ = false;
    bool hasPuzzle_ = false;
    bool applyingGuess_ = false;
    bool newGamePending_ = false;
};
