// SPDX-License-Identifier: MIT
// Renders the game window and the About dialog with the standard palette or a dark one, for
// the palette comparison. Usage: scaffle_palette_render OUTPUT_DIR standard|dark [QT_OPTIONS...]
// "standard" keeps whatever palette the style and the platform theme give (Qt's options, such
// as -platformtheme qt6ct, reach Qt); "dark" sets one whose face is #222020.
// Writes, grabbed at each moment: start.png (the first puzzle), new.png (after New Game, the
// category line in the game's black), over.png ("Game Over" spelled out after ten misses),
// about.png (the About dialog). places.txt: the category line's rectangle in the window, then
// the picture's in the dialog, logical pixels "x y width height" a line.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>
#include <QTest>
#include <QTextStream>
#include <cstdio>

#include "quiz_window.h"
#include "ui/about_dialog.h"
#include "ui/main_window.h"

namespace {

// A dark scheme as desktop themes ship it: light text on a near-black face.
QPalette DarkPalette() {
    QPalette dark;
    const QColor face(0x22, 0x20, 0x20);
    const QColor text(0xff, 0xff, 0xff);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, face);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor(0x42, 0x42, 0x45));
        dark.setColor(group, QPalette::ButtonText, text);
    }
    dark.setColor(QPalette::Disabled, QPalette::Window, face);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return dark;
}

bool Save(QWidget& widget, const QString& path) {
    return widget.grab().toImage().save(path);
}

QString Place(const QWidget& widget, const QWidget& in) {
    const QPoint at = widget.mapTo(&in, QPoint(0, 0));
    return QStringLiteral("%1 %2 %3 %4\n")
        .arg(at.x())
        .arg(at.y())
        .arg(widget.width())
        .arg(widget.height());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 || (arguments[2] != "standard" && arguments[2] != "dark")) {
        std::fprintf(stderr, "usage: scaffle_palette_render OUTPUT_DIR standard|dark\n");
        return 2;
    }
    const QString out = arguments[1] + QLatin1Char('/');
    if (arguments[2] == "dark") {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
    }

    QuizWindow quiz;
    if (!quiz.Start())
        return 1;
    Main& window = quiz.window;
    if (!Save(window, out + "start.png"))
        return 1;

    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (!Save(window, out + "new.png"))
        return 1;

    for (const char letter : {'b', 'd', 'f', 'g', 'h', 'l', 'm', 'n', 'p', 'r'})
        QTest::keyClick(&window, letter);
    auto* category = window.findChild<QLabel*>(QStringLiteral("lblCat"));
    if (!QTest::qWaitFor([&] { return category->text() == QStringLiteral("Game Over"); }))
        return 1;
    QCoreApplication::processEvents();
    if (!Save(window, out + "over.png"))
        return 1;

    About about(
        quiz.dir.Path(), [](const std::string&) {}, &window);
    about.show();
    QCoreApplication::processEvents();
    if (!Save(about, out + "about.png"))
        return 1;

    QFile places(out + "places.txt");
    if (!places.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream(&places) << Place(*category, window)
                         << Place(*about.findChild<QLabel*>(QStringLiteral("Image1")), about);
    return 0;
}
