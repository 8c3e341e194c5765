// SPDX-License-Identifier: MIT
// Tells the faces the game's texts are drawn in, for the font test: the menu bar, a menu, and
// the texts of the two dialogs. Usage: scaffle_font_probe (offscreen unless QT_QPA_PLATFORM
// says otherwise). One line a text, tab-separated:
//   what  family  fixed-pitch(0|1)  pixel-size  ink-width("iiii")  ink-width("MMMM")
// The ink widths are measured on the glyphs as drawn, in pixels.
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <cstdio>

#include "quiz_window.h"
#include "ui/about_dialog.h"
#include "ui/select_cat.h"

namespace {

// The width of the inked columns of a text drawn black on white in the font.
int InkWidth(const QFont& font, const QString& text) {
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 70, text);
    }
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                break;
            }
        }
    }
    return right < left ? 0 : right - left + 1;
}

void Tell(const char* what, const QWidget* widget) {
    if (widget == nullptr) {
        std::printf("%s\tmissing\t0\t0\t0\t0\n", what);
        return;
    }
    const QFont font = widget->font();
    const QFontInfo info(font);
    std::printf("%s\t%s\t%d\t%d\t%d\t%d\n", what, info.family().toUtf8().constData(),
                info.fixedPitch() ? 1 : 0, info.pixelSize(), InkWidth(font, QStringLiteral("iiii")),
                InkWidth(font, QStringLiteral("MMMM")));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuizWindow quiz;
    if (!quiz.Start())
        return 1;
    auto* menuBar = quiz.window.findChild<QMenuBar*>();
    Tell("menu-bar", menuBar);
    Tell("menu", menuBar == nullptr ? nullptr : menuBar->findChild<QMenu*>());

    About about(
        quiz.dir.Path(), [](const std::string&) {}, &quiz.window);
    Tell("about-notice", about.findChild<QLabel*>(QStringLiteral("Label2")));
    Tell("about-ok", about.findChild<QPushButton*>(QStringLiteral("cmdOK")));

    CategoryFlags flags;
    SelectCat categories(flags, &quiz.window);
    Tell("categories-box", categories.findChild<QCheckBox*>(QStringLiteral("chkTV")));
    Tell("categories-ok", categories.findChild<QPushButton*>(QStringLiteral("cmdOK")));
    return 0;
}
