// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <string>

#include "sound/play_wave.h"

// The About dialog: the icon, who wrote the program, and the notice of its free licence.
// A click on the icon plays the figure-complete cue whether or not sounds are on. Enter and
// Esc close it. Create one per opening and run it with exec().
// The cue plays to its end before the dialog takes input again; clicks on the picture made
// while it played are dropped, everything else made meanwhile happens once it has ended.
class About : public QDialog {
    Q_OBJECT
  public:
    About(std::string programDir, PlayWaveFunction playWave, QWidget* parent = nullptr);

  private:
    void PictureClicked();

    std::string programDir_;
    PlayWaveFunction playWave_;
    bool cuePlaying_ = false;
};
