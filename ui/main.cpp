#include <QApplication>

#include "game/phrase_source.h"
#include "phrases/category_flags.h"
#include "phrases/clock_random.h"
#include "phrases/data_paths.h"
#include "ui/art_resources.h"
#include "ui/command_line.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    if (const auto status = HandleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ScaffleIcon());
    // Ties the window to its desktop entry and icon (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(SCAFFLE_APP_ID));

    const DataPaths paths =
        DataPaths::ForGame(QCoreApplication::applicationDirPath().toStdString());
    CategoryFlags flags;
    ClockRandom random;
    ScafflePhraseSource phrases(paths, flags, random);

    Main window(paths, phrases, random, flags);
    if (!window.ShowAndStartUp())
        return 1;
    return QApplication::exec();
}
