#include <QApplication>

#include "game/phrase_source.h"
#include "phrases/category_flags.h"
#include "phrases/clock_random.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    CategoryFlags flags;
    ClockRandom random;
    ScafflePhraseSource phrases(programDir, flags, random);

    Main window(programDir, phrases, random, flags);
    // The dialogs show the main window's icon: one icon, read once.
    QApplication::setWindowIcon(window.windowIcon());
    if (!window.ShowAndStartUp())
        return 1;
    return QApplication::exec();
}
