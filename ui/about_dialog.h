#pragma once

#include <QDialog>
#include <functional>
#include <string>

// Plays a wave file to its end; the About picture and the main window take it as a parameter
// so tests can record what would be played.
using PlayFunction = std::function<void(const std::string& path)>;

// The About dialog: the icon, who wrote the program, and the notice of free distribution.
// A click on the icon plays the figure-complete cue whether or not sounds are on. Enter and
// Esc close it. Create one per opening and run it with exec().
class About : public QDialog {
    Q_OBJECT
  public:
    About(std::string programDir, PlayFunction play, QWidget* parent = nullptr);

  private:
    std::string programDir_;
    PlayFunction play_;
};
