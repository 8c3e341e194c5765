// SPDX-License-Identifier: MIT
// Renders the game window after a few guesses, for the HiDPI comparison: run it once per
// scale (QT_SCALE_FACTOR, or an offscreen screen with a device-pixel ratio) and compare.
// Usage: scaffle_hidpi_render OUTPUT_DIR [--then-second-screen]
// With --then-second-screen the window moves to the screen of the highest ratio after the
// guesses, and one more miss is made there.
// Writes window.png and board.png (grabs at the device-pixel ratio) and board.txt: the board's
// top-left corner in the window in logical pixels, then the size in pixels and the ratio of
// its kept drawing.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QWindow>
#include <cstdio>

#include "quiz_window.h"
#include "ui/board_canvas.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool move = argc == 3 && QByteArray(argv[2]) == "--then-second-screen";
    if (argc != 2 && !move) {
        std::fprintf(stderr, "usage: scaffle_hidpi_render OUTPUT_DIR [--then-second-screen]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);

    QuizWindow quiz;
    if (!quiz.Start())
        return 1;
    Main& window = quiz.window;
    // Two hits and four misses: text in black, the rope, head, body and an arm.
    for (const char letter : {'q', 'e', 'a', 'b', 'd', 'f'})
        QTest::keyClick(&window, letter);
    QCoreApplication::processEvents();
    if (move) {
        QScreen* sharper = window.screen();
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->devicePixelRatio() > sharper->devicePixelRatio())
                sharper = screen;
        }
        if (sharper == window.screen())
            return 1;
        window.windowHandle()->setScreen(sharper);
        window.move(sharper->geometry().topLeft() + QPoint(105, 690));
        QCoreApplication::processEvents();
        // The platform tells the window of its new screen through queued events.
        auto* board = window.findChild<QWidget*>(QStringLiteral("picBoard"));
        if (!QTest::qWaitFor(
                [&] { return board->devicePixelRatioF() == sharper->devicePixelRatio(); }))
            return 1;
        QTest::keyClick(&window, 'g');
        QCoreApplication::processEvents();
    }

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
