#include <QApplication>

#include "game/phrase_source.h"
#include "phrases/category_flags.h"
#include "phrases/clock_random.h"
#include "ui/art_resources.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ScaffleIcon());

    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    CategoryFlags flags;
    ClockRandom random;
    ScafflePhraseSource phrases(programDir, flags, random);

    Main window(programDir, phrases, random, flags);
    if (!window.ShowAndStartUp())
        return 1;
    return QApplication::exec();
}
