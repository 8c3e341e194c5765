// SPDX-License-Identifier: MIT
#include "game/game.h"

#include <limits>
#include <utility>

#include "game/gallows_figure.h"
#include "phrases/scaffle_phrase.h"
#include "phrases/text_encoding.h"

namespace {

constexpr std::int16_t kCountLimit = std::numeric_limits<std::int16_t>::max();
constexpr std::int16_t kMissesToLose = 10;

// Plain picks keep the source's odds; after this many used phrases in a row the pick goes
// straight to the unused ones, so the set-up always ends.
constexpr int kPlainPicksBeforeExcept = 50;

constexpr std::string_view kTitle = "Scaffle 95";
constexpr std::string_view kScorePrefix = "Total # of Correct Phrases:  ";
constexpr std::string_view kSolvedText =
    "You Solved The Puzzle!!!\r\nNow let's see you solve this next one!";
constexpr std::string_view kSolvedTitle = "You Won!!";
constexpr std::string_view kAllPlayedText =
    "Every phrase of the chosen categories has been played in this game.\r\n"
    "The list of played phrases starts over, so phrases you have seen may come again.";
constexpr std::string_view kStartUpHint =
    "Scaffle 95 cannot start without its phrases. Please check the data files in the game's "
    "folder, then start the game again.";
constexpr std::string_view kPlayHint =
    "Please check the data files in the game's folder. To try again, choose other categories "
    "(Options > Select Categories...) or start a new game (File > New Game).";

std::int16_t Saturated(int value) {
    return static_cast<std::int16_t>(value > kCountLimit ? kCountLimit : value);
}

// A non-negative count with the leading space that takes the place of a sign.
std::string SignedDecimal(std::int16_t count) {
    std::string text(count < 0 ? "" : " ");
    text += std::to_string(count);
    return text;
}

}  // namespace

Game::Game(GameView& view, PhraseSource& phrases, RandomSource& random, CategoryFlags& flags,
           DataPaths paths, std::function<bool()> loadSoundSetting)
    : view_(view),
      phrases_(phrases),
      random_(random),
      flags_(flags),
      paths_(std::move(paths)),
      loadSoundSetting_(std::move(loadSoundSetting)) {}

bool Game::StartUp() {
    view_.SetBusyPointer(true);
    // Every category starts selected; the selection is not kept between runs.
    flags_ = CategoryFlags{};
    view_.SetSoundsOn(loadSoundSetting_ ? loadSoundSetting_() : true);
    state_.WrongCount = 0;
    random_.SeedFromClock();
    const std::optional<std::string> problem = SetUpBoard();
    if (problem)
        ShowDataProblem(*problem, kStartUpHint);
    view_.SetBusyPointer(false);
    return !problem;
}

void Game::NewGame() {
    // The running guess must finish on the puzzle it began with.
    if (applyingGuess_) {
        newGamePending_ = true;
        return;
    }
    RunNewGame();
}

void Game::RunNewGame() {
    view_.SetBusyPointer(true);
    // A "Game Over" still being spelled would otherwise write over the new category name.
    view_.StopGameOverTimer();
    view_.SetScoreCaption("");
    state_.CorrectCount = 0;
    state_.GameOver = false;
    state_.WrongCount = 0;
    misses_.clear();
    view_.SetCategoryColour(PaletteColour::Black);
    StartHistoryOver();
    view_.Board().Clear();
    if (const auto problem = SetUpBoard())
        ShowDataProblem(*problem, kPlayHint);
    view_.SetBusyPointer(false);
}

void Game::CategoriesChanged() {
    if (hasPuzzle_ || applyingGuess_)
        return;
    view_.SetBusyPointer(true);
    view_.Board().Clear();
    if (const auto problem = SetUpBoard())
        ShowDataProblem(*problem, kPlayHint);
    view_.SetBusyPointer(false);
}

std::optional<std::string> Game::SetUpBoard() {
    view_.EnableAllLetters();
    PaintPlatform(view_.Board());
    RedrawFigure();
    try {
        phrase_ = PickUnusedPhrase();
    } catch (const PhraseDataError& error) {
        ClearPuzzle();
        return std::string(error.what());
    }
    category_ = phrases_.GetCategory();
    RecordUsedPhrase();
    LayOutPhrase(view_.Board(), phrase_, cells_);
    hasPuzzle_ = true;
    ++puzzleNumber_;
    // Every letter can be guessed again on the new phrase; only the figure carries over.
    misses_.clear();
    solved_ = false;
    return std::nullopt;
}

void Game::RedrawFigure() {
    if (state_.WrongCount <= 0)
        return;
    const std::int16_t n = state_.WrongCount;
    state_.WrongCount = 0;
    for (std::int16_t i = 0; i < n; ++i)
        DrawNextPart();
}

std::string Game::PickUnusedPhrase() {
    // A count past the 16-bit limit is impossible, so a game that long starts its history over.
    if (state_.UsedCount == kCountLimit)
        StartHistoryOver();
    // Still the phrase on the board: a pick is taken only when it returns.
    const std::string& justPlayed = phrase_;
    for (int attempt = 0; attempt < kPlainPicksBeforeExcept; ++attempt) {
        phrases_.NewPhrase();
        std::string drawn = ShowPick();
        if (!IsUsed(drawn))
            return drawn;
    }
    const bool found = phrases_.NewPhraseExcept(
        [this](std::string_view phrase) { return IsUsed(Cp1252ToUpper(phrase)); });
    if (!found) {
        view_.ShowMessage(kAllPlayedText, MessageStyle::OkOnly, kTitle);
        StartHistoryOver();
        // The phrase just played comes back first only when the categories hold no other.
        const bool another = phrases_.NewPhraseExcept(
            [&justPlayed](std::string_view phrase) { return Cp1252ToUpper(phrase) == justPlayed; });
        if (!another)
            phrases_.NewPhrase();
    }
    return ShowPick();
}

std::string Game::ShowPick() {
    view_.SetCategoryCaption(Cp1252ToUtf8(phrases_.GetCategory()));
    std::string phrase = Cp1252ToUpper(phrases_.GetPhrase());
    view_.SetPhraseCaption(Cp1252ToUtf8(phrase));
    return phrase;
}

bool Game::IsUsed(std::string_view phraseInCapitals) const {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(state_.UsedCount); ++i) {
        if (state_.UsedPhrases[i] == phraseInCapitals)
            return true;
    }
    return false;
}

void Game::RecordUsedPhrase() {
    state_.UsedCount = static_cast<std::int16_t>(state_.UsedCount + 1);
    state_.UsedPhrases.push_back(phrase_);
}

void Game::StartHistoryOver() {
    state_.UsedCount = 0;
    state_.UsedPhrases.assign(1, std::string());
}

void Game::ClearPuzzle() {
    hasPuzzle_ = false;
    phrase_.clear();
    category_.clear();
    solved_ = false;
    cells_ = PhraseCells{{false}, {0.0f}, {0.0f}};
    misses_.clear();
    view_.DisableAllLetters();
    view_.SetCategoryCaption("");
    view_.SetPhraseCaption("");
}

void Game::ShowDataProblem(const std::string& problem, std::string_view hint) {
    view_.ShowMessage(problem + "\r\n\r\n" + std::string(hint), MessageStyle::OkOnlyCritical,
                      kTitle);
}

void Game::GuessLetter(std::string_view letter) {
    if (applyingGuess_ || state_.GameOver || !hasPuzzle_)
        return;
    applyingGuess_ = true;
    ApplyGuess(letter);
    applyingGuess_ = false;
    if (newGamePending_) {
        newGamePending_ = false;
        RunNewGame();
    }
}

void Game::ApplyGuess(std::string_view letter) {
    const std::string guess = Cp1252ToUpper(letter);
    bool found = false;
    bool allShown = true;
    const std::size_t length = phrase_.size();
    for (std::size_t p = 1; p <= length; ++p) {
        if (std::string_view(phrase_).substr(p - 1, 1) == guess) {
            ShowLetter(view_.Board(), cells_, p, guess[0]);
            found = true;
            cells_.Revealed[p] = true;
        }
        if (!cells_.Revealed[p])
            allShown = false;
    }
    if (!found) {
        misses_ += guess;
        missBeforeCue_ = true;
        PlayCue(Cue::Miss);
        missBeforeCue_ = false;
        DrawNextPart();
    }
    // The game over of a tenth miss has just revealed everything; that is no solve.
    if (!allShown || state_.GameOver)
        return;
    RunSolvedSequence();
}

void Game::RunSolvedSequence() {
    // Counted before the window catches up, so that the solve can be told at once; the score
    // line shows it afterwards.
    state_.CorrectCount = Saturated(state_.CorrectCount + 1);
    solved_ = true;
    view_.ProcessPendingEvents();
    view_.SetScoreCaption(std::string(kScorePrefix) + SignedDecimal(state_.CorrectCount));
    PlayCue(Cue::Solved);
    view_.ShowMessage(kSolvedText, MessageStyle::OkCancelExclamation, kSolvedTitle);
    view_.Board().Clear();
    if (const auto problem = SetUpBoard())
        ShowDataProblem(*problem, kPlayHint);
}

void Game::DrawNextPart() {
    state_.WrongCount = Saturated(state_.WrongCount + 1);
    if (state_.WrongCount < 1 || state_.WrongCount > kMissesToLose)
        return;
    DrawStage(view_.Board(), state_.WrongCount - 1);
    if (state_.WrongCount == kMissesToLose)
        RunGameOverSequence();
}

void Game::RunGameOverSequence() {
    view_.ProcessPendingEvents();
    PlayCue(Cue::FigureComplete);
    state_.GameOver = true;
    state_.GameOverStep = 0;
    StartGameOverText(view_);
    view_.DisableAllLetters();
    view_.Board().SetForeColour(PaletteColour::DarkRed);
    // Each reveal shows every position of its letter, so later ones are skipped here.
    const std::size_t length = phrase_.size();
    for (std::size_t p = 1; p <= length; ++p) {
        if (!cells_.Revealed[p])
            ApplyGuess(std::string_view(phrase_).substr(p - 1, 1));
    }
    view_.Board().SetForeColour(PaletteColour::Black);
}

void Game::PlayCue(Cue cue) {
    // The player may toggle sounds at any moment, so the mark is read at the cue.
    if (view_.SoundsOn())
        view_.PlayWave(CuePath(paths_, cue));
}

void Game::GameOverTick() {
    AdvanceGameOverText(view_, state_.GameOverStep);
}

bool Game::IsApplyingGuess() const {
    return applyingGuess_;
}

std::int16_t Game::WrongCount() const {
    return state_.WrongCount;
}

BoardFacts Game::Facts() const {
    PuzzleOutcome outcome = PuzzleOutcome::Playing;
    // While the miss cue plays, the miss is told as the figure will show it once it ends.
    const int wrongCount = missBeforeCue_ ? Saturated(state_.WrongCount + 1) : state_.WrongCount;
    if (state_.GameOver || wrongCount >= kMissesToLose)
        outcome = PuzzleOutcome::GameOver;
    else if (solved_)
        outcome = PuzzleOutcome::Solved;
    BoardFacts facts;
    facts.hasPuzzle = hasPuzzle_;
    facts.category = category_;
    facts.phrase = phrase_;
    facts.revealed = cells_.Revealed;
    facts.puzzleNumber = puzzleNumber_;
    facts.wrongCount = wrongCount;
    facts.misses = misses_;
    facts.correctCount = state_.CorrectCount;
    facts.outcome = outcome;
    return facts;
}
