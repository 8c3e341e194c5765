// SPDX-License-Identifier: MIT
#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "game/phrase_source.h"
#include "phrases/category_flags.h"
#include "tests/support/data_files.h"
#include "tests/support/seeded_random.h"
#include "ui/main_window.h"

// The real window over a program directory of its own: the category "Thing" holding the given
// phrases, sounds stored as off and every cue silent. The picks come from a fixed seed, so
// every run plays the same.
class BenchWindow {
  public:
    explicit BenchWindow(const std::vector<std::string>& phrases)
        : programDir_(WriteProgramDir(dir_, phrases)),
          phrases_(programDir_, flags_, random_),
          window_(programDir_, phrases_, random_, flags_) {
        window_.SetPlayWave([](const std::string&) {});
    }

    // Shows the window and runs the start-up; false when the start-up failed.
    bool Start() { return window_.ShowAndStartUp(); }
    Main& Window() { return window_; }

  private:
    static std::string WriteProgramDir(const QTemporaryDir& dir,
                                       const std::vector<std::string>& phrases) {
        const std::string programDir = dir.path().toStdString();
        WriteBytes(programDir + "/sfcat.sfc", CategoryFileBytes({{"Thing", "bench.sfp", "Off"}}));
        WriteBytes(programDir + "/bench.sfp", PhraseFileBytes(phrases));
        return programDir;
    }

    QTemporaryDir dir_;
    CategoryFlags flags_;
    SeededRandom random_{95};
    std::string programDir_;
    ScafflePhraseSource phrases_;
    Main window_;
};
