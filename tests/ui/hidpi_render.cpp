// Renders the game window after a few guesses, for the HiDPI comparison: run it once per
// scale (QT_SCALE_FACTOR, or an offscreen screen with a device-pixel ratio) and compare.
// Usage: scaffle_hidpi_render OUTPUT_DIR
// Writes window.png and board.png (grabs at the device-pixel ratio) and board.txt: the board's
// top-left corner in the window in logical pixels, then the size in pixels and the ratio of
// its kept drawing.
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <cstdio>

#include "game/phrase_source.h"
#include "program_dir.h"
#include "ui/board_canvas.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: scaffle_hidpi_render OUTPUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);

    ProgramDir dir;
    dir.WriteOneCategory({"QUIZ JOCKEY"}, "Off");
    CategoryFlags flags;
    FirstRecordRandom random;
    ScafflePhraseSource phrases(dir.Path(), flags, random);
    Main window(dir.Path(), phrases, random, flags);
    window.SetPlayWave([](const std::string&) {});
    if (!window.ShowAndStartUp())
        return 1;
    // Two hits and four misses: text in black, the rope, head, body and an arm.
    for (const char letter : {'q', 'e', 'a', 'b', 'd', 'f'})
        QTest::keyClick(&window, letter);
    QCoreApplication::processEvents();

    auto* board = window.findChild<BoardCanvas*>(QStringLiteral("picBoard"));
    const QPoint at = board->mapTo(&window, QPoint(0, 0));
    const QImage& drawing = board->Drawing();
    QFile place(out + QStringLiteral("/board.txt"));
    if (!place.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream(&place) << at.x() << ' ' << at.y() << ' ' << drawing.width() << ' '
                        << drawing.height() << ' ' << drawing.devicePixelRatio() << '\n';
    const bool saved = window.grab().toImage().save(out + QStringLiteral("/window.png")) &&
                       board->grab().toImage().save(out + QStringLiteral("/board.png"));
    return saved ? 0 : 1;
}
