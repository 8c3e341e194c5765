// SPDX-License-Identifier: MIT
#include <QFile>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "game/game_view.h"
#include "game/phrase_source.h"
#include "limits/start_up_limits.h"
#include "phrases/category_flags.h"
#include "phrases/clock_random.h"
#include "storage/data_paths.h"
#include "ui/art_resources.h"
#include "ui/command_line.h"
#include "ui/display_check.h"
#include "ui/fault_guard.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/thread_failure.h"

namespace {

// The program's folder as the system's bytes. Qt's own answer passes through a QString, which
// turns a name that is not UTF-8 into another name, or into nothing; it serves only where
// /proc is not there.
std::string ProgramFolder() {
    if (auto folder = RunningProgramFolder())
        return *folder;
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

}  // namespace

int main(int argc, char* argv[]) {
    // A closed terminal pipe or a file size limit is an error a write reports, never a death.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // Before anything opens a file or starts a thread: Qt and GLib abort or hang without them.
    if (const auto problem = RaiseLimitsFor(kGameNeeds, "Scaffle 95")) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    DisplayCheck display(argc, argv);
    EndWhenAThreadCannotStart();
    ScaffleApplication app(argc, argv);
    if (const auto status = EndOfStartUpChecks(display))
        return *status;
    // Event handlers are covered by the application; this covers start-up around them.
    try {
        QApplication::setWindowIcon(ScaffleIcon());
        // Ties the window to its desktop entry and icon (the Wayland app id).
        QGuiApplication::setDesktopFileName(QStringLiteral(SCAFFLE_APP_ID));

        const std::string programDir = ProgramFolder();
        // Any other folder would be the wrong one, and Exit would write into it.
        if (programDir.empty()) {
            ShowMessageBox(nullptr,
                           "Scaffle 95 cannot tell which folder it was started from, so it "
                           "cannot find its data files.",
                           MessageStyle::OkOnlyCritical, "Scaffle 95");
            return 1;
        }
        const DataPaths paths = DataPaths::ForGame(programDir);
        CategoryFlags flags;
        ClockRandom random;
        ScafflePhraseSource phrases(paths, flags, random);

        Main window(paths, phrases, random, flags);
        if (!window.ShowAndStartUp())
            return 1;
        return QApplication::exec();
    } catch (...) {
        EndWithFault(FaultMessage(std::current_exception()));
    }
}
