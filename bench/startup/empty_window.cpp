// SPDX-License-Identifier: MIT
// The floor of the start-up comparison: a Qt Widgets main window of the game's size with the
// game's three menus, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Scaffle 95"));
    window.setCentralWidget(new QWidget(&window));

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New Game"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"));
    QMenu* options = window.menuBar()->addMenu(QStringLiteral("&Options"));
    options->addAction(QStringLiteral("Select &Categories..."));
    options->addSeparator();
    QAction* sounds = options->addAction(QStringLiteral("&Sounds"));
    sounds->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    sounds->setCheckable(true);
    sounds->setChecked(true);
    window.menuBar()
        ->addMenu(QStringLiteral("&Help"))
        ->addAction(QStringLiteral("&About Scaffle 95..."));

    // The game's client area (8265 x 5970 twips at 15 twips a pixel) below the menu bar.
    const int menuHeight = window.menuBar()->sizeHint().height();
    window.setGeometry(7, 46 - menuHeight, 551, 398 + menuHeight);
    window.show();
    return QApplication::exec();
}
