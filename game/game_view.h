// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Entries of the standard 16-colour palette that the game uses.
enum class PaletteColour {
    Black = 0,
    DarkRed = 4,  // red 128, green 0, blue 0
};

// Button-and-icon codes of a message box.
enum class MessageStyle {
    OkOnly = 0,
    OkOnlyCritical = 16,
    OkCancelExclamation = 49,
};

// The board: a white drawing surface that keeps what is drawn until it is cleared. Positions
// and sizes are twips from the board's top-left corner. Texts are UTF-8.
class BoardSurface {
  public:
    virtual ~BoardSurface() = default;

    // Removes everything drawn; the white background remains.
    virtual void Clear() = 0;
    // Colour of later lines, circles and text.
    virtual void SetForeColour(PaletteColour colour) = 0;

    // The text position: the top-left of the next text.
    virtual float CurrentX() const = 0;
    virtual float CurrentY() const = 0;
    virtual void SetCurrentX(float x) = 0;
    virtual void SetCurrentY(float y) = 0;

    // Prints without line end: x advances by the text's width.
    virtual void Print(std::string_view text) = 0;
    // Prints with line end (an empty text gives a bare line end): x returns to 0 and y moves
    // down one line of the board's font.
    virtual void PrintLine(std::string_view text) = 0;
    // Width of text in the window's font, which is also the board's font.
    virtual float TextWidth(std::string_view text) const = 0;

    // Strokes use the 2-pixel pen in the current foreground colour.
    virtual void Line(float x1, float y1, float x2, float y2) = 0;
    // A full circle outline.
    virtual void Circle(float centreX, float centreY, float radius) = 0;
    // The gallows picture at natural size, top-left corner at (x, y), as a plain copy.
    virtual void PaintGallows(float x, float y) = 0;
};

// What the game flow touches of the main window. Every call comes on the UI thread.
class GameView {
  public:
    virtual ~GameView() = default;

    virtual BoardSurface& Board() = 0;

    // lblCat, the category line above the board.
    virtual void SetCategoryCaption(std::string_view text) = 0;
    virtual void SetCategoryColour(PaletteColour colour) = 0;
    // Label1, the score line on the board.
    virtual void SetScoreCaption(std::string_view text) = 0;
    // Label2, the hidden label that carries the current phrase in capitals.
    virtual void SetPhraseCaption(std::string_view text) = 0;

    // The 26 letter labels, in index order.
    virtual void EnableAllLetters() = 0;
    virtual void DisableAllLetters() = 0;

    // Modal; returns when the box is closed. A "\r\n" in text breaks the line.
    virtual void ShowMessage(std::string_view text, MessageStyle style, std::string_view title) = 0;
    // Handles repaints, timer ticks and queued input before it returns.
    virtual void ProcessPendingEvents() = 0;
    // The hourglass pointer while busy, the default pointer otherwise.
    virtual void SetBusyPointer(bool busy) = 0;

    // tmrGameOver: 100 ms ticks, each one reaching Game::GameOverTick.
    virtual void StartGameOverTimer() = 0;
    virtual void StopGameOverTimer() = 0;

    // The check mark of mnuSounds, the only copy of SoundsOn.
    virtual bool SoundsOn() const = 0;
    virtual void SetSoundsOn(bool on) = 0;

    // Plays a wave file to its end; silent on any failure.
    virtual void PlayWave(const std::string& path) = 0;
};
