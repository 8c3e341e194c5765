// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/game_view.h"
#include "phrases/sound_setting.h"
#include "sound/play_wave.h"
#include "storage/data_paths.h"

class BoardCanvas;
class ClickLabel;
class QAction;
class QKeyEvent;
class QLabel;
class QTimer;

// The main window, in which the whole game is played: the category line, the board, the
// letter strip and the menus. It turns clicks and typed letters into guesses and offers the
// game everything it touches of the window (GameView). Controls carry their names as
// objectName; the letters are "lblLetter0" to "lblLetter25".
class Main : public QMainWindow, public GameView {
    Q_OBJECT
  public:
    // The phrase source, the generator and the flags must outlive the window.
    Main(DataPaths paths, PhraseSource& phrases, RandomSource& random, CategoryFlags& flags,
         QWidget* parent = nullptr);
    ~Main() override;

    // Shows the window, lets it paint, then runs the game's start-up, which shows the hourglass.
    // False when the phrase data cannot serve the first puzzle; the player has been told why.
    bool ShowAndStartUp();

    Game& TheGame() { return *game_; }

    // What plays every cue and the About picture's sound; PlayWave unless replaced.
    void SetPlayWave(PlayWaveFunction playWave);
    // What File > Exit does once the setting is saved. By default the process ends at once,
    // so no other handler runs.
    void SetProgramEnd(std::function<void()> end);

    // GameView
    BoardSurface& Board() override;
    void SetCategoryCaption(std::string_view text) override;
    void SetCategoryColour(PaletteColour colour) override;
    void SetScoreCaption(std::string_view text) override;
    void SetPhraseCaption(std::string_view text) override;
    void EnableAllLetters() override;
    void DisableAllLetters() override;
    void ShowMessage(std::string_view text, MessageStyle style, std::string_view title) override;
    void ProcessPendingEvents() override;
    void SetBusyPointer(bool busy) override;
    void StartGameOverTimer() override;
    void StopGameOverTimer() override;
    bool SoundsOn() const override;
    void SetSoundsOn(bool on) override;
    void PlayWave(const std::string& path) override;

  protected:
    // Key preview: typed letters reach the window whichever of its widgets has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new desktop palette: the captions are coloured for its face again.
    void changeEvent(QEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void LoadGallowsPicture();
    // The category line in the colour the game set and the score line in the text colour, each
    // where it reads on its background; else in a colour that does.
    void ShowCaptionColours();

    // Brings what assistive technology hears of the board and the letters up to date with the
    // game, announcing what changed. Called whenever the game may have moved on.
    void SpeakBoard();
    // The board's part alone: the news and the words, which a cue is preceded by.
    void TellNews(const BoardFacts& facts);
    // Which letters read as guessed.
    void MarkGuessedLetters(const BoardFacts& facts);
    // Hands a line to the screen reader, noting when and what, so that a line cut short by
    // the next key is carried into the next one.
    void Tell(const std::string& line, const std::string& newMisses);
    UnheardNews Unheard() const;
    // Leaves the menu bar for the board when no menu is open, so the next letter is a guess.
    void LeaveMenuBar();
    bool MenuBarActive() const;

    void HoverStep(int index);
    void GuessStep(int index);
    // A letter typed again costs nothing; the player hears that it was guessed.
    void TellRepeat(int index);
    // True when the window takes the key for itself: a letter, a guess; or F10, which moves to
    // the menu bar.
    bool KeyStep(const QKeyEvent& key);
    // True for an Alt press delivered only after the Alt+letter it began has opened a menu.
    bool LateAltPress(const QObject* watched, const QEvent& event);

    void ExitCommand();
    void SelectCategoriesCommand();
    void AboutCommand();

    DataPaths paths_;
    // The category file as the game found it, so that Exit never writes through a link made since.
    SaveTargetAtStart saveTarget_;
    CategoryFlags& flags_;
    PlayWaveFunction playWave_;
    std::function<void()> endProgram_;

    QLabel* lblCat_ = nullptr;
    BoardCanvas* picBoard_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* imgPlatform_ = nullptr;
    QTimer* tmrGameOver_ = nullptr;
    std::array<ClickLabel*, 26> lblLetter_{};
    QAction* mnuSounds_ = nullptr;
    // Whether the player changed Sounds in this run, which alone makes Exit save it.
    bool soundsChangedByPlayer_ = false;
    bool settingSoundsFromFile_ = false;

    // What the game last asked of the category line; the palette's text colour until then.
    std::optional<PaletteColour> categoryColour_;

    // The letter that carries the hover border; A until another letter is hovered.
    std::int16_t HotLetter = 0;

    std::unique_ptr<Game> game_;
    // The board as assistive technology was last told of it, for the news of the next change.
    std::optional<BoardFacts> toldFacts_;
    // A box or dialog has just closed: the focus returns to the board, which reads the new
    // puzzle itself, so its news is not told twice.
    bool focusReturning_ = false;
    // The line told last: when, how long it takes to say, and the misses it named.
    struct ToldLine {
        std::chrono::steady_clock::time_point at;
        double seconds = 0;
        std::string misses;
    };
    std::optional<ToldLine> toldLine_;
    // A cue plays while the window answers the screen reader; keys wait for its end.
    bool cuePlaying_ = false;
    std::vector<std::unique_ptr<QEvent>> keysDuringCue_;
    // An Alt press seen by the window system and not yet delivered, and the menu open then.
    bool altPressPending_ = false;
    QPointer<QWidget> popupAtAltPress_;
};
