// SPDX-License-Identifier: MIT
#pragma once

#include "game/phrase_source.h"
#include "program_dir.h"
#include "ui/main_window.h"

// The game window on a program directory of one phrase, QUIZ JOCKEY, with sounds off and no
// wave ever played: what the render and command-line probes show. Start() shows it and starts
// the first puzzle; false when the start-up failed.
struct QuizWindow {
    QuizWindow() : phrases(dir.Path(), flags, random), window(dir.Path(), phrases, random, flags) {
        window.SetPlayWave([](const std::string&) {});
    }
    bool Start() {
        if (!window.ShowAndStartUp())
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    struct QuizJockeyDir : ProgramDir {
        QuizJockeyDir() { WriteOneCategory({"QUIZ JOCKEY"}, "Off"); }
    } dir;
    CategoryFlags flags;
    FirstRecordRandom random;
    ScafflePhraseSource phrases;
    Main window;
};
